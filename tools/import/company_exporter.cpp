/*
 * Writes one row of cells per visible company and returns how many were written. The categories
 * are gathered first into a map keyed by company OID; one query then walks the companies and looks
 * each one up there, so a company with several categories still gives a single row. Doubts about a
 * company go to the warn callback, and its row is written all the same.
 */
#include <unordered_map>

#include "exporters.h"
#include "nexolum/frame/convert.h"

namespace quorvane::transfer {
namespace {

using nexolum::to_long;
namespace col = company;

// The company tree's categories of each visible company, in the order they were given.
std::unordered_map<int32_t, std::vector<int32_t>> company_categories(CRM& crm, Directory& directory) {
  std::unordered_map<int32_t, std::vector<int32_t>> categories;
  // The OID order within a company matters: the first category gets a column of its own in the
  // row, the rest share another.
  for_each_row(crm,
               "SELECT RITEM, RCATEGORIA FROM classificacao WHERE RITEM IN (" + directory.company_subquery() +
                   ") ORDER BY RITEM, OID",
               [&](auto& rs) {
                 const int32_t category = to_long(rs.Field("RCATEGORIA"));
                 if (!directory.categories().name_of(category)) return;  // not of the company tree
                 categories[to_long(rs.Field("RITEM"))].push_back(category);
               });
  return categories;
}

}  // namespace

size_t export_companies(CRM& crm, Directory& directory, const RowWriter& write, const Warn& warn) {
  const auto categories = company_categories(crm, directory);
  size_t count = 0;
  // The subselect picks the address with the lowest OID, so several addresses do not repeat the
  // company, and the LEFT JOIN keeps a company that has none.
  for_each_row(
      crm,
      "SELECT j.oid, j.NOME, j.RAZAOSOCIAL, i.OBSERVACAO, i.CRIADOPOR, e.RCIDADE, e.CEP, e.BAIRRO, e.COMPLEMENTO,"
      " e.NUMERO, e.RUA FROM PessoaJuridica_r j JOIN item i ON i.OID = j.oid"
      " LEFT JOIN endereco e ON e.OID = (SELECT MIN(x.OID) FROM endereco x WHERE x.RITEM = j.oid)"
      " WHERE j.oid IN (" + directory.company_subquery() + ") ORDER BY j.oid",
      [&](auto& rs) {
        const int32_t oid = to_long(rs.Field("oid"));
        const std::string name = cell_text(rs.Field("NOME"));
        std::vector<std::string> cells(col::kCount);
        cells[col::kNome] = name;
        cells[col::kRazaoSocial] = cell_text(rs.Field("RAZAOSOCIAL"));
        cells[col::kObservacao] = cell_text(rs.Field("OBSERVACAO"));
        if (const auto it = categories.find(oid); it != categories.end()) {
          for (size_t i = 0; i < it->second.size(); ++i) {
            // The name can be dereferenced because company_categories kept only the categories
            // that have one.
            const std::string& category = *directory.categories().name_of(it->second[i]);
            if (i == 0) {
              cells[col::kCategoria] = category;
              continue;
            }
            // Import splits this column at the separator, so such a name would come back as two
            // categories. The first category sits alone in its cell and needs no such check.
            if (category.find(kListSeparator) != std::string::npos) {
              warn("company \"" + name + "\": the category \"" + category + "\" holds \"|\" and is left out");
              continue;
            }
            // Categories A, B and C give A in the main column and "B | C" here.
            std::string& others = cells[col::kOutrasCategorias];
            others += (others.empty() ? "" : " | ") + category;
          }
        }
        const std::string about = "company \"" + name + "\": ";
        cells[col::kVendedor] = name_or_warn(directory.sellers(), rs.Field("CRIADOPOR"), warn, about + "its owner");
        cells[col::kCidade] = name_or_warn(directory.cities(), rs.Field("RCIDADE"), warn, about + "its city");
        // True both for an address without a city and for a company without an address, whose
        // joined columns are null.
        if (rs.Field("RCIDADE").is_null()) warn(about + "no address with a city, which import needs");
        cells[col::kCep] = cell_text(rs.Field("CEP"));
        cells[col::kBairro] = cell_text(rs.Field("BAIRRO"));
        cells[col::kComplemento] = cell_text(rs.Field("COMPLEMENTO"));
        cells[col::kNumero] = cell_text(rs.Field("NUMERO"));
        cells[col::kRua] = cell_text(rs.Field("RUA"));
        guard_text_cells(Kind::kCompanies, cells);
        write(cells);
        ++count;
      });
  return count;
}

}  // namespace quorvane::transfer
