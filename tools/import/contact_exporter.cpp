/*
 * Writes one row per link between a contact and a visible company, taking the person's name from
 * the query and the names of the company and role from the directory. The count returned covers
 * only the rows written, not the links skipped.
 */
#include "exporters.h"
#include "nexolum/frame/convert.h"

namespace quorvane::transfer {

namespace col = contact;

// A contact linked to several visible companies gives one row for each.
size_t export_contacts(CRM& crm, Directory& directory, const RowWriter& write, const Warn&) {
  size_t count = 0;
  // A link counts only when its role is in cargo_r and the person is classified under category
  // 1000; the order keeps the rows of one contact together.
  for_each_row(crm,
               "SELECT a.RITEM, a.RGRUPO, a.RPAPEL, p.NOME FROM agrupamento a JOIN pessoa_r p ON p.OID = a.RITEM"
               " WHERE a.RGRUPO IN (" + directory.company_subquery() + ")"
               " AND a.RPAPEL IN (SELECT OID FROM cargo_r)"
               " AND a.RITEM IN (SELECT RITEM FROM classificacao WHERE RCATEGORIA = 1000)"
               " ORDER BY a.RITEM, a.OID",
               [&](auto& rs) {
                 const int32_t company = nexolum::to_long(rs.Field("RGRUPO"));
                 // This test has to come before the name lookup below, whose result is
                 // dereferenced directly.
                 if (!directory.company_visible(company)) return;  // a company in the recycle bin
                 std::vector<std::string> cells(col::kCount);
                 cells[col::kNome] = cell_text(rs.Field("NOME"));
                 cells[col::kEmpresa] = *directory.companies().name_of(company);
                 cells[col::kCargo] = *directory.roles().name_of(nexolum::to_long(rs.Field("RPAPEL")));
                 guard_text_cells(Kind::kContacts, cells);
                 write(cells);
                 ++count;
               });
  return count;
}

}  // namespace quorvane::transfer
