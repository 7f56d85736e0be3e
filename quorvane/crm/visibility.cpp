// Visibility lists: the subqueries of the deals and companies a seller may see, and the company
// in use. (The organisation subtree below a seller is in visibility_tree.cpp.)
//
// Pages embed the subqueries in their own SQL, so their texts are fixed to the character. Both
// put the seller list L into the text: the OIDs of the users the seller sees, the seller first,
// as GrupoUsuarios.fUsuariosVisiveis gives them or, for the logged-in user (OidVendedor 0), as
// the page stored them in element 4 of the session's "InformacoesUsuario". L is left in sValor.
// It goes into the text only when it is a non-empty list of integers separated by commas:
// anything else fails with 13 before any text is built.
//
// A seller sees the deals of the sellers in L with the companies they may see; the companies
// are the prospects (category 2127) that a seller in L owns (the company item's criadopor) and,
// when asked for, every customer (2121).
#include "nexolum/frame/text.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"
#include "quorvane/frame/oid_list.h"

namespace quorvane {
namespace {

using nexolum::ArgList;

constexpr int16_t kTipoBusca = 3;  // the groups below the seller's own
constexpr std::string_view kNoSellers = "A lista de vendedores está vazia.";

// The seller list L of `OidVendedor` (0: the logged-in user's), left in sValor and checked.
std::string seller_list(CRMObject& crm, int32_t OidVendedor, int16_t tipoBusca) {
  if (OidVendedor != 0) {
    crm.sValor(Variant(""));
    crm.sValor(Variant(crm.cGrupoUsuarios()->fUsuariosVisiveis(OidVendedor, tipoBusca)));
  } else {
    // sValor takes the element as the page stored it (a number stays a number).
    crm.sValor(crm.session_visibility_element());
  }
  std::string list = nexolum::to_text(crm.sValor());
  // An empty list would make "in ()", which the server engines refuse.
  if (nexolum::text::trim(list).empty()) nexolum::RaiseError(nexolum::err::kTypeMismatch, "Quorvane", std::string(kNoSellers));
  checked_oid_list(list);
  return list;
}

// The company subquery for the checked seller list L.
std::string company_subquery(const std::string& sellers, bool Cliente) {
  std::string text = "select oid from item where ((criadopor in (" + sellers + ") and" +
                     " oid in (select ritem from classificacao where RCATEGORIA=2127))";
  if (Cliente) text += " or (oid in (select ritem from classificacao where RCATEGORIA=2121))";
  return text + ")";
}

// OIDEMPRESA as the number of one company: left out (Missing) raises 449, Empty or anything
// that is not a number 13.
std::string company_number(const Variant& OIDEMPRESA) {
  if (OIDEMPRESA.is_missing()) nexolum::raise_runtime(nexolum::err::kArgumentNotOptional, "Quorvane");
  if (OIDEMPRESA.is_empty() || !nexolum::is_numeric(OIDEMPRESA)) nexolum::raise_runtime(nexolum::err::kTypeMismatch, "Quorvane");
  return std::to_string(nexolum::to_long(OIDEMPRESA));
}

// The outcome filter: open, closed (a closing value) and lost deals, joined by " or ".
std::string outcome_filter(bool ABERTO, bool FECHADO, bool Perdido) {
  std::string filter;
  auto add = [&](std::string_view condition) {
    if (!nexolum::text::trim(filter).empty()) filter += " or ";
    filter += condition;
  };
  if (ABERTO) add(" fechamento is null");
  if (FECHADO) add(" valorfechamento is not null ");
  if (Perdido) add(" rmotivo is not null ");
  return filter;
}

}  // namespace

std::string CRMObject::String_Negocio_Vendedor(int32_t OidVendedor, const Variant& OIDEMPRESA, bool ABERTO,
                                               bool FECHADO, bool Perdido, int16_t tipoBusca) {
  return operation("String_Negocio_Vendedor", [&] {
    const std::string sellers = seller_list(*this, OidVendedor, tipoBusca);
    std::string text = "select oid from crm_pos_negocio where rvendedor in (" + sellers + ") ";
    const Variant company = nexolum::resolve_default(OIDEMPRESA);
    if (company.is_null()) {
      // The companies are those of String_Empresa_Vendedor(OidVendedor, true), whose list is
      // always taken with tipoBusca 3 (and then left in sValor).
      const bool same_list = OidVendedor == 0 || tipoBusca == kTipoBusca;
      const std::string companies_sellers = same_list ? sellers : seller_list(*this, OidVendedor, kTipoBusca);
      text += " and RPESSOA in (" + company_subquery(companies_sellers, true) + ") ";
    } else {
      text += " and RPESSOA=" + company_number(company) + " ";
    }
    return text + " and (" + outcome_filter(ABERTO, FECHADO, Perdido) + ")";
  });
}

Variant CRMObject::String_Empresa_Vendedor(int32_t OidVendedor, bool Cliente) {
  return operation("String_Empresa_Vendedor", [&] {
    return Variant(company_subquery(seller_list(*this, OidVendedor, kTipoBusca), Cliente));
  });
}

// The scope of the item that item 1 uses within the unit 10449. No such row raises 3021.
int32_t CRMObject::OidEmpresaCorrente() {
  return operation("OidEmpresaCorrente", [&] {
    std::string query =
        "SELECT ITEM.RESCOPO FROM UTILIZACAO_R,ITEM WHERE RUTILIZADO = ITEM.OID AND RITEM = 1 AND RUNIDADE = 10449";
    WorkingSet rs;
    rs = NexConn()->RunSQL(query);
    const int32_t company = nexolum::to_long(rs->Field("rescopo"));
    rs.close();
    return company;
  });
}

void register_visibility_members(CRMTable& t) {
  // OIDEMPRESA has no default: left out, it reaches the operation as Missing and fails there.
  t.method("String_Negocio_Vendedor", [](CRM& c, ArgList& a) {
    return Variant(c.String_Negocio_Vendedor(a.long_or(0, 0), a[1], a.boolean_or(2, true), a.boolean_or(3, true),
                                             a.boolean_or(4, true), a.integer_or(5, kTipoBusca)));
  }, 6);
  t.method("String_Empresa_Vendedor", [](CRM& c, ArgList& a) {
    return c.String_Empresa_Vendedor(a.long_or(0, 0), a.boolean_or(1, true));
  }, 2);
  t.method("String_filho", [](CRM& c, ArgList& a) { return Variant(c.String_filho(a.required(0))); }, 1);
  t.method("OidEmpresaCorrente", [](CRM& c, ArgList&) { return Variant(c.OidEmpresaCorrente()); }, 0);
}

}  // namespace quorvane
