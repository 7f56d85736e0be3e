// A companies row: Cadastrar_Empresa with the company's address and registration category, then
// Cadastrar_Classificacao for each further category.
#include <algorithm>
#include <unordered_map>

#include "field_values.h"
#include "nexolum/frame/text.h"
#include "row_importers.h"

namespace quorvane::transfer {
namespace {

using nexolum::Variant;
namespace col = company;

// Every seller sees the customers; prospects only those whose owner they see.
constexpr int32_t kCustomer = 2121;

// Cadastrar_Empresa takes five OIDs: the company, its category, its address and the address's
// two classifications.
constexpr size_t kCompanyOids = 5;

bool is_oid_text(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class CompanyImporter final : public RowImporter {
 public:
  CompanyImporter(CRM& crm, Directory& directory) : crm_(crm), directory_(directory) {}

  size_t oids(const InputRow& row) const override {
    return kCompanyOids + split_trimmed(row.values[col::kOutrasCategorias], kListSeparator).size();
  }

  void apply(const InputRow& row) override {
    const auto& v = row.values;
    const std::string& name = required(row, Kind::kCompanies, col::kNome);
    const int32_t category = directory_.categories().find(required(row, Kind::kCompanies, col::kCategoria));
    std::vector<int32_t> others;
    for (const std::string& other : split_trimmed(v[col::kOutrasCategorias], kListSeparator)) {
      others.push_back(directory_.categories().find(other));
    }
    // The owner is a seller the run's seller sees, as for the prospects they may see; a customer,
    // which every seller sees, may belong to any seller.
    const bool customer = category == kCustomer || std::ranges::find(others, kCustomer) != others.end();
    const std::string& owner = v[col::kVendedor];
    const int32_t seller = customer ? directory_.any_seller(owner) : directory_.visible_seller(owner);
    const int32_t city = directory_.cities().find(required(row, Kind::kCompanies, col::kCidade));
    const std::string key = nexolum::text::upper(name);
    if (const auto earlier = imported_.find(key); earlier != imported_.end() && earlier->second != row.line) {
      throw RowRefused("line " + std::to_string(earlier->second) + " of this file registers a company of that name");
    }

    const std::string answer = crm_.Cadastrar_Empresa(
        Variant(v[col::kRazaoSocial]), Variant(seller), Variant(v[col::kObservacao]), Variant(name), Variant(city),
        Variant(v[col::kCep]), Variant(v[col::kBairro]), Variant(v[col::kComplemento]), Variant(v[col::kNumero]),
        Variant(v[col::kRua]), Variant(category));
    if (!is_oid_text(answer)) {
      throw RowRefused(answer.empty() ? "the registration stopped: a classification was refused" : answer);
    }
    const Variant company(static_cast<int32_t>(std::stol(answer)));
    for (int32_t other : others) crm_.Cadastrar_Classificacao(company, Variant(other));
    imported_.emplace(key, row.line);
  }

  void settled(const InputRow& row, bool written) override {
    const auto it = imported_.find(nexolum::text::upper(row.values[col::kNome]));
    if (!written && it != imported_.end() && it->second == row.line) imported_.erase(it);
  }

 private:
  CRM& crm_;
  Directory& directory_;
  // The upper-cased names of the companies this file registered, with their lines (a name is
  // noted when its row is done, and forgotten should the row be refused in the end).
  std::unordered_map<std::string, size_t> imported_;
};

}  // namespace

std::unique_ptr<RowImporter> company_importer(CRM& crm, Directory& directory) {
  return std::make_unique<CompanyImporter>(crm, directory);
}

const std::string& required(const InputRow& row, Kind kind, size_t column) {
  const std::string& value = row.values[column];
  if (nexolum::text::trim(value).empty()) {
    throw RowRefused("the column \"" + std::string(columns(kind)[column].name) + "\" is empty");
  }
  return value;
}

}  // namespace quorvane::transfer
