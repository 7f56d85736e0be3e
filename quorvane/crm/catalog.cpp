// Cities, classifications, products, and deletion records. (Attached files are in
// attached_files.cpp.)
//
// The duplicate answers ("Já existe ...") are results, not errors, and write nothing. The
// duplicate test of cities ignores letter case, accented letters included; that of products is
// exact. OIDs that arrive as Variants are converted to numbers before they reach a statement;
// names are bound as parameters.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"
#include "quorvane/crm/table_rows.h"

namespace quorvane {

void register_attached_files_members(CRMTable& t);  // crm/attached_files.cpp

namespace {

using nexolum::ArgList;
namespace cursor = nexolum::db::cursor;
namespace lock = nexolum::db::lock;

constexpr int32_t kClassCity = 19;
// What the operations that answer "the number 0" return: a 16-bit 0.
constexpr int16_t kDone = 0;

constexpr std::string_view kDuplicateCity = "Já existe uma cidade com esse nome";
constexpr std::string_view kDuplicateProduct = "Já existe um produto com esse nome";

// The items with a cidade row whose name, upper-cased, is the parameter upper-cased.
constexpr std::string_view kCityByName =
    "SELECT item.oid FROM item, cidade WHERE cidade.oid = item.oid AND upper(item.nome) = upper(?)";
constexpr std::string_view kNextProduct = "Select (isnull(max(oid),0) + 1) as OID from crm_produtos";
constexpr std::string_view kProductByName = "SELECT * FROM crm_produtos WHERE nome = ?";
// The key is read with the name, so that the save finds this row and no other.
constexpr std::string_view kProductById = "SELECT oid, nome FROM crm_produtos WHERE oid = ?";

}  // namespace

Variant CRMObject::Cadastrar_Cidade(const Variant& RPROVINCIA, const Variant& DDD, const std::string& Observacao,
                                    const Variant& NOME, const Variant& CRIADOPOR) {
  return operation("Cadastrar_Cidade", [&] {
    const nexolum::ConnRef conn = NexConn();
    WorkingSet rs;
    // The name is compared as the text the city's item will hold: a number with decimals, a
    // boolean or a date given as the name finds the city stored under its text.
    std::string query(kCityByName);
    const Variant asked = NOME.is_null() ? NOME : Variant(nexolum::to_text(NOME));
    rs = conn->RunSQLBound(query, {asked}, cursor::kDynamic, lock::kOptimistic);
    if (!rs->IsEOF()) return Variant(kDuplicateCity);
    rs.close();

    const int32_t creator = nexolum::to_long(CRIADOPOR);
    const std::string name = nexolum::to_text(NOME);
    const int32_t city = NexBase()->cadastrar_item(creator, name, kClassCity, nexolum::oid::kRoot, nexolum::oid::kRoot,
                                                   Variant::missing(), Variant::missing(), creator, Observacao, "", 0);
    add_row(*conn, rs, "cidade", {{"oid", city}, {"rprovincia", RPROVINCIA}, {"DDD", DDD}});
    return Variant(kDone);
  });
}

std::string CRMObject::Cadastrar_Classificacao(const Variant& RELACIONADO, const Variant& CATEGORIA) {
  return operation("Cadastrar_Classificacao", [&] {
    // The OID is taken once the item and the category are in the new row, so that a value the
    // column refuses uses up no OID.
    WorkingSet rs;
    rs = NexConn()->OpenTable("classificacao", cursor::kDynamic, lock::kOptimistic);
    rs->AddNew();
    rs->SetField("ritem", RELACIONADO);
    rs->SetField("rcategoria", CATEGORIA);
    rs->SetField("OID", NexBase()->Gerar_Oid());
    rs->Update();
    rs.close();
    return std::string("0");
  });
}

Variant CRMObject::Cadastrar_Produto(const Variant& NOME) {
  return operation("Cadastrar_Produto", [&] {
    const nexolum::ConnRef conn = NexConn();
    WorkingSet rs;
    std::string query(kNextProduct);
    rs = conn->RunSQL(query, cursor::kForwardOnly, lock::kReadOnly);
    const Variant next = rs->Field("OID");
    rs.close();

    // The name is compared as the text the column holds: a number given as the name ("2024" typed
    // into a form arrives as one) finds the product stored under its text on every engine.
    query = kProductByName;
    const Variant name = NOME.is_null() ? NOME : Variant(nexolum::to_text(NOME));
    rs = conn->RunSQLBound(query, {name}, cursor::kDynamic, lock::kOptimistic);
    if (!rs->IsEOF()) return Variant(kDuplicateProduct);
    rs->AddNew();
    rs->SetField("oid", next);
    rs->SetField("nome", NOME);
    rs->Update();
    return Variant(kDone);
  });
}

Variant CRMObject::Alterar_Produto(const Variant& NOME, const Variant& OID) {
  return operation("Alterar_Produto", [&] {
    WorkingSet rs;
    std::string query(kProductById);
    rs = NexConn()->RunSQLBound(query, {Variant(nexolum::to_long(OID))}, cursor::kDynamic, lock::kOptimistic);
    rs->SetField("nome", NOME);
    rs->Update();
    return Variant("0");
  });
}

Variant CRMObject::Excluir_Produto(const Variant& OID) {
  return operation("Excluir_Produto", [&] {
    const std::string product = std::to_string(nexolum::to_long(OID));
    nexolum::db::Connection& c = conex(*NexConn());
    c.Execute("DELETE FROM crm_produtos WHERE oid = " + product, nullptr, -1);
    c.Execute("UPDATE crm_pos_negocio SET rproduto = NULL WHERE rproduto = " + product, nullptr, -1);
    return Variant("0");
  });
}

Variant CRMObject::Excluir(const Variant& NOME, const Variant& CODIGO, int32_t EXCLUIDOPOR, Date EXCLUIDOEM,
                           int32_t RAPLICATIVO, int32_t CID, int32_t OID) {
  return operation("Excluir", [&] {
    WorkingSet rs;
    add_row(*NexConn(), rs, "EXCLUIDO",
            {{"NOME", NOME},
             {"CODIGO", CODIGO},
             {"EXCLUIDOPOR", EXCLUIDOPOR},
             {"EXCLUIDOEM", EXCLUIDOEM},
             {"RAPLICATIVO", RAPLICATIVO},
             {"CID", CID},
             {"OID", OID}});
    return Variant(kDone);
  });
}

void register_catalog_members(CRMTable& t) {
  t.method("Cadastrar_Cidade", [](CRM& c, ArgList& a) {
    return c.Cadastrar_Cidade(a.required(0), a.required(1), a.text(2), a.required(3), a.required(4));
  }, 5);
  t.method("Cadastrar_Classificacao", [](CRM& c, ArgList& a) {
    return Variant(c.Cadastrar_Classificacao(a.required(0), a.required(1)));
  }, 2);
  t.method("Cadastrar_Produto", [](CRM& c, ArgList& a) { return c.Cadastrar_Produto(a.required(0)); }, 1);
  t.method("Alterar_Produto", [](CRM& c, ArgList& a) { return c.Alterar_Produto(a.required(0), a.required(1)); }, 2);
  t.method("Excluir_Produto", [](CRM& c, ArgList& a) { return c.Excluir_Produto(a.required(0)); }, 1);
  t.method("Excluir", [](CRM& c, ArgList& a) {
    return c.Excluir(a.required(0), a.required(1), a.long_(2), a.date(3), a.long_(4), a.long_(5), a.long_(6));
  }, 7);
  register_attached_files_members(t);
}

}  // namespace quorvane
