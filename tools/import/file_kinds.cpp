/*
 * Defines the columns of each kind of file and maps a file's header onto them. The column tables
 * drive everything here: the names export writes, the lookup of header cells, the check for
 * required columns and the lists in error messages. Header does its checks while it is built, so
 * an existing Header has all required columns and none twice.
 */
#include "file_kinds.h"

#include <array>
#include <stdexcept>

#include "nexolum/frame/text.h"

namespace quorvane::transfer {
namespace {

// A column's place in this table is its index in the company enum, so a change here needs the same
// change there, in the same order.
constexpr std::array kCompanyColumns = {
    Column{"nome", true, Cell::kText},         Column{"razao_social", false, Cell::kText},
    Column{"categoria", true, Cell::kText},    Column{"outras_categorias", false, Cell::kText},
    Column{"vendedor", false, Cell::kText},    Column{"observacao", false, Cell::kText},
    Column{"cidade", true, Cell::kText},       Column{"cep", false, Cell::kText},
    Column{"bairro", false, Cell::kText},      Column{"complemento", false, Cell::kText},
    Column{"numero", false, Cell::kText},      Column{"rua", false, Cell::kText},
};
// This catches a column added on one side only; two columns swapped in the table would still
// compile.
static_assert(kCompanyColumns.size() == company::kCount);

constexpr std::array kContactColumns = {
    Column{"nome", true, Cell::kText},
    Column{"empresa", true, Cell::kText},
    Column{"cargo", true, Cell::kText},
};
static_assert(kContactColumns.size() == contact::kCount);

// kNumber also marks the dates and the OID lists, so that export writes such cells without the
// formula guard.
constexpr std::array kDealColumns = {
    Column{"empresa", true, Cell::kText},           Column{"nome", true, Cell::kText},
    Column{"contato", false, Cell::kText},          Column{"vendedor", false, Cell::kText},
    Column{"data_prevista", false, Cell::kNumber},  Column{"valor_previsto", false, Cell::kNumber},
    Column{"classes_produto", false, Cell::kNumber}, Column{"indicador", false, Cell::kText},
    Column{"observacao", false, Cell::kText},       Column{"fechamento", false, Cell::kNumber},
    Column{"motivo", false, Cell::kNumber},
};
static_assert(kDealColumns.size() == deal::kCount);

// The columns a reject file puts in front of the input's own.
constexpr std::array<std::string_view, 2> kRejectColumns = {"linha", "erro"};

// Only ASCII letters are lowered, which is enough because the known column names are plain ASCII
// in lower case.
std::string normalized(std::string_view name) { return nexolum::text::ascii_lower(nexolum::text::trim(name)); }

std::string known_names(Kind kind) {
  std::string list;
  for (const Column& c : columns(kind)) {
    if (!list.empty()) list += ", ";
    list += c.name;
  }
  return list;
}

}  // namespace

// Unlike column names, the kind is matched exactly: "Deals" gives nothing.
std::optional<Kind> kind_named(std::string_view name) {
  if (name == "companies") return Kind::kCompanies;
  if (name == "contacts") return Kind::kContacts;
  if (name == "deals") return Kind::kDeals;
  return std::nullopt;
}

std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::kCompanies: return "companies";
    case Kind::kContacts: return "contacts";
    case Kind::kDeals: return "deals";
  }
  return "";
}

// The spans refer to constants that live as long as the program, so callers may keep them.
std::span<const Column> columns(Kind kind) {
  switch (kind) {
    case Kind::kCompanies: return kCompanyColumns;
    case Kind::kContacts: return kContactColumns;
    case Kind::kDeals: return kDealColumns;
  }
  return {};
}

// A contacts header of "erro", "Nome", "cargo", "empresa" gives the targets none, 0, 2, 1 and the
// own names "Nome", "cargo", "empresa".
Header::Header(Kind kind, const std::vector<std::string>& names) : kind_(kind) {
  const auto known = columns(kind);
  std::vector<bool> seen(known.size(), false);
  for (const std::string& raw : names) {
    const std::string name = normalized(raw);
    // A column without a name (spreadsheets save the empty columns after the last one) and the
    // reject file's own columns carry nothing to import.
    if (name.empty() || name == kRejectColumns[0] || name == kRejectColumns[1]) {
      // An ignored column still takes an entry, so that targets_ stays in step with the cells of
      // each record; own_names_ leaves it out.
      targets_.emplace_back();
      continue;
    }
    size_t index = 0;
    while (index < known.size() && known[index].name != name) ++index;
    if (index == known.size()) {
      throw std::runtime_error("the header names a column \"" + raw + "\" that a " + std::string(kind_name(kind)) +
                               " file does not have; its columns are: " + known_names(kind));
    }
    // Names are compared after normalizing, so "Nome" and " nome " count as the same column.
    // Ignored columns never get here and may repeat.
    if (seen[index]) throw std::runtime_error("the header names the column \"" + name + "\" twice");
    seen[index] = true;
    targets_.emplace_back(index);
    // The name is kept as the file spelled it, not in its normalized form.
    own_names_.push_back(raw);
  }
  // Required columns can be checked only after the whole header is read, because they may come in
  // any order. The first one missing, in table order, is reported.
  for (size_t i = 0; i < known.size(); ++i) {
    if (known[i].required && !seen[i]) {
      throw std::runtime_error("the header has no column \"" + std::string(known[i].name) + "\", which a " +
                               std::string(kind_name(kind)) + " file needs; its columns are: " + known_names(kind));
    }
  }
}

std::vector<std::string> header_names(Kind kind) {
  std::vector<std::string> names;
  for (const Column& c : columns(kind)) names.emplace_back(c.name);
  return names;
}

}  // namespace quorvane::transfer
