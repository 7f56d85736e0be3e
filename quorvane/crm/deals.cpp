// Deals: creating and changing deals with their product classes, and moving deals and companies
// to another seller.
//
// Cadastrar_Negocio and Alterar_Negocio write their progress into `nErro` before each step, so
// that after a failure the page can tell how far the operation got; rows written before a
// failure stay (there is no transaction).
#include "nexolum/frame/text.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/deal_rows.h"
#include "quorvane/crm/members.h"
#include "quorvane/crm/table_rows.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
using nexolum::ByRef;
namespace cursor = nexolum::db::cursor;
namespace lock = nexolum::db::lock;

constexpr int16_t kNErro = 0;  // default of nErro
constexpr std::string_view kSameName = "Já existe um Negócio dessa Empresa com esse Nome";
constexpr std::string_view kNoOid = "Erro ao gerar OID do contato";
// Alterar_Negocio reports its failures under this shorter name.
constexpr std::string_view kAlterarSource = "Alterar_Neg";

// True when the company already has a deal of exactly this name (the name is bound).
bool same_name_exists(nexolum::Conn& conn, int32_t company, const std::string& name) {
  std::string query = "SELECT oid FROM crm_pos_negocio WHERE rpessoa = " + std::to_string(company) +
                      " AND oid IN (SELECT oid FROM item WHERE nome = ?)";
  WorkingSet rs;
  rs = conn.RunSQLBound(query, {Variant(name)}, cursor::kForwardOnly, lock::kReadOnly);
  return !rs->IsEOF();
}

// ApagarClasseProduto: removes every product class of the deal; "0".
Variant apagar_classe_produto(CRMObject& crm, int32_t negocio) {
  return crm.operation("ApagarClasseProduto", [&] {
    conex(*crm.NexConn()).Execute("DELETE FROM CRM_CLASSEPRODUTOS_NEGOCIO WHERE rnegocio = " + std::to_string(negocio));
    return Variant("0");
  });
}

// CadastrarClasseProduto: one product-class row of the deal (the class as given, converted by
// the column); 0. The updatable record set selects the deal's own rows, so adding a row does not
// read the whole table.
Variant cadastrar_classe_produto(CRMObject& crm, const std::string& classe, int32_t negocio) {
  return crm.operation("CadastrarClasseProduto", [&] {
    std::string query = "SELECT * FROM CRM_CLASSEPRODUTOS_NEGOCIO WHERE rNegocio = " + std::to_string(negocio);
    WorkingSet rs;
    rs = crm.NexConn()->RunSQL(query, cursor::kDynamic, lock::kOptimistic);
    rs->AddNew();
    rs->SetField("rClasseProduto", Variant(classe));
    rs->SetField("rNegocio", negocio);
    rs->Update();
    rs.close();
    return Variant(int16_t{0});
  });
}

// The classes of "3, 5 ,7": each element between commas, without its surrounding blanks, in
// order. Empty text adds none.
void add_product_classes(CRMObject& crm, const std::string& classes, int32_t negocio) {
  if (classes.empty()) return;
  for (size_t start = 0;;) {
    const size_t comma = classes.find(',', start);
    const std::string element = classes.substr(start, comma == std::string::npos ? comma : comma - start);
    cadastrar_classe_produto(crm, nexolum::text::trim(element), negocio);
    if (comma == std::string::npos) return;
    start = comma + 1;
  }
}

// rIndicador 0 means none.
Variant indicador(int32_t rIndicador) { return rIndicador != 0 ? Variant(rIndicador) : Variant::null(); }

// An update of one column of one row, by numbers only, run on the open connection.
Variant set_reference(CRMObject& crm, std::string_view name, std::string_view table, std::string_view column,
                      const Variant& value, const Variant& oid) {
  return crm.operation(name, [&] {
    const std::string statement = "UPDATE " + std::string(table) + " SET " + std::string(column) + " = " +
                                  std::to_string(nexolum::to_long(value)) +
                                  " WHERE oid = " + std::to_string(deal::oid_of(oid));
    conex(*crm.NexConn()).Execute(statement);
    return Variant("0");
  });
}

}  // namespace

// No handler of its own: a failure reaches the page with the number, description and source of
// the step that failed (Nexolum.Conn.RunSQL, Nexolum.Base.cadastrar_item, ...,
// Quorvane.CRM.CadastrarClasseProduto), `nErro` telling which step it was.
Variant CRMObject::Cadastrar_Negocio(int32_t RPESSOA, int32_t rContato, int32_t Vendedor,
                                     const std::string& DATAPROVAVEL, const std::string& codClasseProdutos,
                                     int32_t rIndicador, const std::string& Observacao, const std::string& NOME,
                                     double ValorProvavel, int16_t& nErro) {
  nErro = 1;
  if (same_name_exists(*NexConn(), RPESSOA, NOME)) return Variant(kSameName);

  nErro = 2;
  const int32_t oid = NexBase()->cadastrar_item(Vendedor, NOME, deal::kClass, nexolum::oid::kRoot,
                                                nexolum::oid::kRoot, Variant::missing(), Variant::missing(),
                                                Vendedor, Observacao, "", 0);
  if (oid <= 0) return Variant(std::string(kNoOid) + std::to_string(oid));

  nErro = 3;
  {
    WorkingSet rs;
    rs = NexConn()->OpenTable("crm_pos_negocio", cursor::kDynamic, lock::kOptimistic);
    rs->AddNew();
    rs->SetField("rPessoa", RPESSOA);
    rs->SetField("rContato", rContato);
    rs->SetField("rVendedor", Vendedor);
    // The text is read as a date by the column; empty text leaves the date unset.
    if (!DATAPROVAVEL.empty()) rs->SetField("DataProvavel", Variant(DATAPROVAVEL));
    rs->SetField("ValorProvavel", ValorProvavel);
    rs->SetField("rIndicador", indicador(rIndicador));
    rs->SetField("Oid", oid);
    nErro = 4;
    rs->Update();
    rs.close();
  }

  nErro = 5;
  add_product_classes(*this, codClasseProdutos, oid);
  return Variant(oid);
}

// `Vendedor` is not written: a deal changes seller only through Alterar_Vendedor_Negocio.
std::string CRMObject::Alterar_Negocio(const Variant& oidNegocio, int32_t rContato, int32_t /*Vendedor*/,
                                       const std::string& DATAPROVAVEL, const std::string& codClasseProdutos,
                                       int32_t rIndicador, const std::string& Observacao, double ValorProvavel,
                                       int16_t& nErro) {
  nErro = 1;
  return operation(kAlterarSource, [&] {
    nErro = 2;
    const int32_t oid = deal::oid_of(oidNegocio);
    WorkingSet rs;
    rs = deal::row_for_update(*NexConn(), oid);

    nErro = 3;
    rs->SetField("rContato", rContato);
    // Empty text clears the expected date (the form's field was emptied).
    rs->SetField("DataProvavel", DATAPROVAVEL.empty() ? Variant::null() : Variant(DATAPROVAVEL));
    rs->SetField("ValorProvavel", ValorProvavel);

    nErro = 4;
    rs->SetField("rIndicador", indicador(rIndicador));

    nErro = 5;
    sValor_ = rs->Field("rPessoa");
    rs->Update();
    rs.close();

    nErro = 6;
    if (!Observacao.empty()) {
      rs = deal::notes_for_update(*NexConn(), oid);
      rs->SetField("observacao", Variant(Observacao));
      rs->Update();
    }

    nErro = 7;
    rs.close();

    nErro = 8;
    apagar_classe_produto(*this, oid);
    add_product_classes(*this, codClasseProdutos, oid);

    nErro = 9;
    return std::string("0");
  });
}

Variant CRMObject::Alterar_Vendedor_Negocio(const Variant& NOVOVENDEDOR, const Variant& oidNegocio) {
  return set_reference(*this, "Alterar_Vendedor_Negocio", "crm_pos_negocio", "rVendedor", NOVOVENDEDOR,
                       oidNegocio);
}

// The company's owner is its item's creator; the visibility lists follow it.
Variant CRMObject::Alterar_Vendedor_Prospect(const Variant& NOVOVENDEDOR, const Variant& OIDProspect) {
  return set_reference(*this, "Alterar_Vendedor_Prospect", "item", "criadopor", NOVOVENDEDOR, OIDProspect);
}

void register_deals_members(CRMTable& t) {
  t.method("Cadastrar_Negocio", [](CRM& c, ArgList& a) {
    ByRef<int16_t> nErro(a, 9, a.integer_or(9, kNErro));
    return c.Cadastrar_Negocio(a.long_(0), a.long_(1), a.long_(2), a.text(3), a.text(4), a.long_(5), a.text(6),
                               a.text(7), a.real(8), *nErro);
  }, 10);
  t.method("Alterar_Negocio", [](CRM& c, ArgList& a) {
    ByRef<int16_t> nErro(a, 8, a.integer_or(8, kNErro));
    return Variant(c.Alterar_Negocio(a.required(0), a.long_(1), a.long_(2), a.text(3), a.text(4), a.long_(5),
                                     a.text(6), a.real(7), *nErro));
  }, 9);
  t.method("Alterar_Vendedor_Negocio",
           [](CRM& c, ArgList& a) { return c.Alterar_Vendedor_Negocio(a.required(0), a.required(1)); }, 2);
  t.method("Alterar_Vendedor_Prospect",
           [](CRM& c, ArgList& a) { return c.Alterar_Vendedor_Prospect(a.required(0), a.required(1)); }, 2);
}

}  // namespace quorvane
