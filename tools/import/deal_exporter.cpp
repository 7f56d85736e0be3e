/*
 * Writes one row per deal the seller may see, open or over, and returns the number of rows. The
 * visible deals are kept as the text of a subquery, which is placed in both the product class
 * query and the main query, so the two cover the same deals by the same rule. The classes are
 * collected before the main query runs and are looked up by deal OID, so a deal with several
 * classes still gives one row.
 */
#include <unordered_map>

#include "exporters.h"
#include "nexolum/frame/convert.h"
#include "quorvane/frame/oid_list.h"

namespace quorvane::transfer {
namespace {

using nexolum::to_long;
namespace col = deal;

constexpr int16_t kGroupsBelow = 3;

// The product classes of the visible deals, as "3, 5, 7".
std::unordered_map<int32_t, std::string> product_classes(CRM& crm, const std::string& deals) {
  std::unordered_map<int32_t, std::string> classes;
  for_each_row(crm,
               "SELECT rNegocio, rClasseProduto FROM CRM_CLASSEPRODUTOS_NEGOCIO WHERE rNegocio IN (" + deals +
                   ") ORDER BY rNegocio, rClasseProduto",
               [&](auto& rs) {
                 // The entry is created empty on a deal's first class, which is why the separator
                 // depends on the list being empty.
                 std::string& list = classes[to_long(rs.Field("rNegocio"))];
                 list += (list.empty() ? "" : ", ") + cell_text(rs.Field("rClasseProduto"));
               });
  return classes;
}

// The deals the seller may see, whatever their outcome: the seller and company parts of the
// visibility subquery. Its outcome filter counts a deal as closed only by its closing value, which
// no operation writes, so a deal closed by Fechar_Negocio would be missing from the file.
std::string visible_deals(CRM& crm, const Directory& directory, const Seller& seller) {
  // Leaves in sValor the list of the sellers it limits the deals to.
  crm.String_Negocio_Vendedor(seller.person, nexolum::Variant::null(), true, true, true, kGroupsBelow);
  // sValor has to be read after the call above, which fills it. Its text becomes part of an SQL
  // statement, so it goes through checked_oid_list first.
  return "select oid from crm_pos_negocio where rvendedor in (" + checked_oid_list(nexolum::to_text(crm.sValor())) +
         ") and RPESSOA in (" + directory.company_subquery() + ")";
}

}  // namespace

size_t export_deals(CRM& crm, Directory& directory, const Seller& seller, const RowWriter& write, const Warn& warn) {
  const std::string deals = visible_deals(crm, directory, seller);
  const auto classes = product_classes(crm, deals);
  size_t count = 0;
  // The LEFT JOIN keeps deals without a contact. The count called grupos tells whether the contact
  // is linked to the deal's own company in a role from cargo_r.
  for_each_row(
      crm,
      "SELECT n.Oid, n.rPessoa, n.rContato, n.rVendedor, n.DataProvavel, n.ValorProvavel, n.rIndicador,"
      " n.Fechamento, n.rMotivo, i.NOME, i.OBSERVACAO, c.NOME AS contato,"
      " (SELECT COUNT(*) FROM agrupamento a WHERE a.RITEM = n.rContato AND a.RGRUPO = n.rPessoa"
      " AND a.RPAPEL IN (SELECT OID FROM cargo_r)) AS grupos"
      " FROM crm_pos_negocio n JOIN item_r i ON i.OID = n.Oid LEFT JOIN pessoa_r c ON c.OID = n.rContato"
      " WHERE n.Oid IN (" + deals + ") ORDER BY n.Oid",
      [&](auto& rs) {
        const int32_t oid = to_long(rs.Field("Oid"));
        const std::string name = cell_text(rs.Field("NOME"));
        const std::string about = "deal \"" + name + "\": ";
        std::vector<std::string> cells(col::kCount);
        cells[col::kEmpresa] = name_or_warn(directory.companies(), rs.Field("rPessoa"), warn, about + "its company");
        cells[col::kNome] = name;
        const nexolum::Variant contact = rs.Field("rContato");
        // Import looks a contact up among those of the deal's company, so the name is written only
        // when that link exists.
        if (to_long(rs.Field("grupos")) > 0) {
          cells[col::kContato] = cell_text(rs.Field("contato"));
        } else if (!contact.is_null() && to_long(contact) != 0) {
          warn(about + "its contact (" + cell_text(contact) + ") is no contact of its company; left empty");
        }
        cells[col::kVendedor] = name_or_warn(directory.sellers(), rs.Field("rVendedor"), warn, about + "its seller");
        cells[col::kDataPrevista] = cell_text(rs.Field("DataProvavel"));
        cells[col::kValorPrevisto] = cell_text(rs.Field("ValorProvavel"));
        // A deal without classes has no entry in the map, and its cell stays empty.
        if (const auto it = classes.find(oid); it != classes.end()) cells[col::kClassesProduto] = it->second;
        cells[col::kIndicador] =
            name_or_warn(directory.companies(), rs.Field("rIndicador"), warn, about + "its referrer");
        cells[col::kObservacao] = cell_text(rs.Field("OBSERVACAO"));
        // Import tells the outcome from this pair: no closing date means an open deal, a date
        // alone a closed one, a date with a reason a lost one.
        cells[col::kFechamento] = cell_text(rs.Field("Fechamento"));
        cells[col::kMotivo] = cell_text(rs.Field("rMotivo"));
        // Comes after the last cell is filled and before the write, so that it sees the whole row.
        guard_text_cells(Kind::kDeals, cells);
        write(cells);
        ++count;
      });
  return count;
}

}  // namespace quorvane::transfer
