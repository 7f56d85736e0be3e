// The three kinds of file that import and export read and write, and their columns.
//
// A file names its columns in its header row; names are matched without regard to letter case
// or to blanks around them, in any order. A column marked required must be there; the others
// may be left out (their cells are then empty). Columns a kind does not know make the file
// refused, so that a misspelt column is never dropped in silence; only columns without a name
// and "linha" and "erro", the two columns a reject file adds in front of the input's own, are
// known to every kind and ignored, so that a corrected reject file imports as it is.
//
// References to other objects are by name, as a shop's spreadsheet holds them (a city by its
// name, a company by its name, a seller by the login); product classes and loss reasons, which
// the store keeps as bare numbers, by their OIDs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::transfer {

enum class Kind { kCompanies, kContacts, kDeals };

// "companies", "contacts", "deals".
std::optional<Kind> kind_named(std::string_view name);
std::string_view kind_name(Kind kind);

enum class Cell {
  kText,    // any text; a leading apostrophe guards it against formulas (csv_text.h)
  kNumber,  // a number, a date or a list of OIDs: taken as written
};

struct Column {
  std::string_view name;
  bool required;
  Cell cell;
};

// The columns of each kind, in the order in which export writes them.
namespace company {
enum : size_t {
  kNome, kRazaoSocial, kCategoria, kOutrasCategorias, kVendedor, kObservacao,
  kCidade, kCep, kBairro, kComplemento, kNumero, kRua, kCount
};
}  // namespace company
namespace contact {
enum : size_t { kNome, kEmpresa, kCargo, kCount };
}  // namespace contact
namespace deal {
enum : size_t {
  kEmpresa, kNome, kContato, kVendedor, kDataPrevista, kValorPrevisto, kClassesProduto,
  kIndicador, kObservacao, kFechamento, kMotivo, kCount
};
}  // namespace deal

std::span<const Column> columns(Kind kind);

// The separator of the lists inside one cell (a company's further categories).
constexpr char kListSeparator = '|';

// How the cells of a file's header map onto the columns of its kind.
class Header {
 public:
  // Maps the header cells (decoded text). Raises std::runtime_error with the reason (an unknown
  // column, a column named twice, a required column missing).
  Header(Kind kind, const std::vector<std::string>& names);

  Kind kind() const { return kind_; }
  // For each cell of a record, the column it fills, or nothing for a column that is ignored.
  const std::vector<std::optional<size_t>>& targets() const { return targets_; }
  // The header's cells without the ignored columns, as given.
  const std::vector<std::string>& own_names() const { return own_names_; }

 private:
  Kind kind_;
  std::vector<std::optional<size_t>> targets_;
  std::vector<std::string> own_names_;
};

// The header that export writes: the kind's column names in order.
std::vector<std::string> header_names(Kind kind);

}  // namespace quorvane::transfer
