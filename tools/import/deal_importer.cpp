// A deals row: Cadastrar_Negocio, then, for a deal that is over, Fechar_Negocio (closed) or
// Perder_Negocio (lost, with its reason; the notes are given again, as that operation rewrites
// them).
#include <map>
#include <optional>

#include "field_values.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/text.h"
#include "row_importers.h"

namespace quorvane::transfer {
namespace {

using nexolum::Variant;
namespace col = deal;

// Cadastrar_Negocio takes one OID: the deal's item.
constexpr size_t kDealOids = 1;

std::string column_name(size_t column) { return std::string(columns(Kind::kDeals)[column].name); }

// Keeps a missing date apart from a bad one: a blank cell gives nothing, while text that full_date
// cannot read refuses the row.
std::optional<nexolum::Date> optional_date(const InputRow& row, size_t column) {
  const std::string& cell = row.values[column];
  if (nexolum::text::trim(cell).empty()) return std::nullopt;
  const auto date = full_date(cell);
  if (!date) {
    throw RowRefused("the column \"" + column_name(column) + "\" holds \"" + cell +
                     "\", which is no date as dd/mm/yyyy (or yyyy-mm-dd) writes it");
  }
  return date;
}

double expected_value(const InputRow& row) {
  const std::string& cell = row.values[col::kValorPrevisto];
  // A blank cell counts as 0, so it cannot be told from a value of 0 typed in.
  if (nexolum::text::trim(cell).empty()) return 0;
  const auto value = brazilian_number(cell);
  if (!value) {
    throw RowRefused("the column \"valor_previsto\" holds \"" + cell +
                     "\", which is no number as the Brazilian settings write it (1.234,56)");
  }
  return *value;
}

std::string product_classes(const InputRow& row) {
  const std::string& cell = row.values[col::kClassesProduto];
  const auto oids = oid_list(cell);
  if (!oids) {
    throw RowRefused("the column \"classes_produto\" holds \"" + cell +
                     "\", which is no list of OIDs separated by commas");
  }
  // The list is written anew from the parsed numbers, so the spacing of the cell does not matter:
  // OIDs 3 and 5 give "3, 5". No OIDs give an empty text.
  std::string text;
  for (int32_t oid : *oids) text += (text.empty() ? "" : ", ") + std::to_string(oid);
  return text;
}

// Whether a reason is present matters as much as its value: apply treats a closed deal that has
// one as lost.
std::optional<int32_t> loss_reason(const InputRow& row) {
  const std::string& cell = row.values[col::kMotivo];
  if (nexolum::text::trim(cell).empty()) return std::nullopt;
  const auto reason = whole_number(cell);
  if (!reason) throw RowRefused("the column \"motivo\" holds \"" + cell + "\", which is no OID");
  return reason;
}

// Registers deals row by row. apply reads and checks the cells before its first registering call,
// so a row refused for a cell has registered nothing. It notes each finished deal in imported_,
// and settled takes the note back when the row was not written after all.
class DealImporter final : public RowImporter {
 public:
  DealImporter(CRM& crm, Directory& directory) : crm_(crm), directory_(directory) {}

  size_t oids(const InputRow&) const override { return kDealOids; }

  void apply(const InputRow& row) override {
    const auto& v = row.values;
    // The company is resolved first because both the contact lookup and the duplicate key depend
    // on it.
    const int32_t company = directory_.visible_company(required(row, Kind::kDeals, col::kEmpresa));
    const std::string& name = required(row, Kind::kDeals, col::kNome);
    // 0 stands for no contact; the referrer below follows the same convention. A name that is
    // given is searched only among the contacts of this company.
    const int32_t contact =
        nexolum::text::trim(v[col::kContato]).empty() ? 0 : directory_.contacts_of(company).find(v[col::kContato]);
    const int32_t seller = directory_.visible_seller(v[col::kVendedor]);
    const auto expected = optional_date(row, col::kDataPrevista);
    const double value = expected_value(row);
    const std::string classes = product_classes(row);
    const int32_t referrer =
        nexolum::text::trim(v[col::kIndicador]).empty() ? 0 : directory_.companies().find(v[col::kIndicador]);
    const auto closing = optional_date(row, col::kFechamento);
    const auto reason = loss_reason(row);
    // Without this check a reason with no date would match neither branch below, and the lost deal
    // would be registered as open.
    if (reason && !closing) throw RowRefused("a loss reason (\"motivo\") needs the closing date (\"fechamento\")");
    const auto key = std::make_pair(company, name);
    if (const auto earlier = imported_.find(key); earlier != imported_.end() && earlier->second != row.line) {
      throw RowRefused("line " + std::to_string(earlier->second) +
                       " of this file registers a deal of that name for the same company");
    }

    int16_t step = 0;
    const Variant answer = crm_.Cadastrar_Negocio(company, contact, seller,
                                                  expected ? nexolum::date::to_text(*expected) : std::string(),
                                                  classes, referrer, v[col::kObservacao], name, value, step);
    // The answer carries two meanings: a string is the reason for a refusal, which goes on as the
    // row's error, and otherwise it is the new deal's OID.
    if (answer.is_string()) throw RowRefused(answer.as_string());
    const int32_t oid = nexolum::to_long(answer);
    if (closing && reason) {
      crm_.Perder_Negocio(Variant(*closing), *reason, Variant(v[col::kObservacao]), oid);
    } else if (closing) {
      crm_.Fechar_Negocio(Variant(*closing), Variant(oid));
    }
    // Noted last, so that an exception from any call above leaves no entry. If the row is already
    // noted, emplace leaves that entry as it is.
    imported_.emplace(key, row.line);
  }

  void settled(const InputRow& row, bool written) override {
    if (written) return;
    // The key holds the company's OID but the row only its name, so the entry is searched for by
    // line and deal name instead of by key. The line keeps an earlier row's deal of the same name
    // from being forgotten.
    for (auto it = imported_.begin(); it != imported_.end(); ++it) {
      if (it->second == row.line && it->first.second == row.values[col::kNome]) {
        imported_.erase(it);
        return;
      }
    }
  }

 private:
  CRM& crm_;
  Directory& directory_;
  // The deals this file registered, by company and exact name, with their lines (noted when the
  // row is done, forgotten should it be refused in the end).
  std::map<std::pair<int32_t, std::string>, size_t> imported_;
};

}  // namespace

// The importer keeps references to both arguments, so they must outlive it.
std::unique_ptr<RowImporter> deal_importer(CRM& crm, Directory& directory) {
  return std::make_unique<DealImporter>(crm, directory);
}

}  // namespace quorvane::transfer
