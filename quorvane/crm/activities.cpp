// Activities: the contacts sellers had with companies, with the follow-up they planned.
//
// An activity is an item of class 16202 (its name, its creator the seller, its creation moment)
// with a crm_atividade row of the same OID that holds everything else, the notes included. The
// Variant arguments go into their columns as received: a date, a number or Null.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
namespace cursor = nexolum::db::cursor;
namespace lock = nexolum::db::lock;

constexpr int32_t kActivityClass = 16202;
constexpr int16_t kDone = 0;  // the result of both operations (a 16-bit integer)

// The columns both operations write in this order: the contact met, when, the notes and the
// follow-up.
void write_contact(WorkingSet& rs, int32_t rContato, const Variant& DATA, const std::string& Observacao,
                   const Variant& PROXIMOCONTATO, const Variant& RPROXIMAATIVIDADE, const Variant& RPROXIMOVENDEDOR) {
  rs->SetField("RCONTATO", rContato);
  rs->SetField("DATA", DATA);
  rs->SetField("OBSERVACAO", Variant(Observacao));
  rs->SetField("PROXIMOCONTATO", PROXIMOCONTATO);
  rs->SetField("RPROXIMAATIVIDADE", RPROXIMAATIVIDADE);
  rs->SetField("RPROXIMOVENDEDOR", RPROXIMOVENDEDOR);
}

}  // namespace

// No transaction: when the crm_atividade row fails, the item created first stays without it.
Variant CRMObject::Cadastrar_Atividade(int32_t RPESSOA, int32_t RNEGOCIOPOSSIVEL, int32_t RATIVIDADE,
                                       int32_t rVendedor, int32_t rContato, const Variant& DATA,
                                       const std::string& Observacao, const Variant& PROXIMOCONTATO,
                                       const Variant& RPROXIMAATIVIDADE, const Variant& CRIADOEM, const Variant& NOME,
                                       const Variant& RPROXIMOVENDEDOR) {
  return operation("Cadastrar_Atividade", [&] {
    const int32_t oid = NexBase()->cadastrar_item(rVendedor, nexolum::to_text(NOME), kActivityClass,
                                                  nexolum::oid::kRoot, nexolum::oid::kRoot, CRIADOEM,
                                                  Variant::missing(), rVendedor, "", "", 0);
    WorkingSet rs;
    rs = NexConn()->OpenTable("crm_atividade", cursor::kDynamic, lock::kOptimistic);
    rs->AddNew();
    rs->SetField("RPESSOA", RPESSOA);
    rs->SetField("RNEGOCIOPOSSIVEL", RNEGOCIOPOSSIVEL);
    rs->SetField("RATIVIDADE", RATIVIDADE);
    rs->SetField("RVENDEDOR", rVendedor);
    write_contact(rs, rContato, DATA, Observacao, PROXIMOCONTATO, RPROXIMAATIVIDADE, RPROXIMOVENDEDOR);
    rs->SetField("OID", oid);
    rs->Update();
    rs.close();
    return Variant(kDone);
  });
}

// `rVendedor` is not written: the seller who did the activity stays, as do the item's name and
// creation data.
Variant CRMObject::Alterar_Atividade(int32_t RPESSOA, int32_t RNEGOCIOPOSSIVEL, int32_t /*rVendedor*/,
                                     int32_t rContato, const Variant& DATA, const Variant& PROXIMOCONTATO,
                                     int32_t OIDATIVIDADE, const std::string& Observacao, int32_t ATIVIDADE,
                                     const Variant& RPROXIMAATIVIDADE, const Variant& RPROXIMOVENDEDOR) {
  return operation("Alterar_Atividade", [&] {
    std::string query = "SELECT * FROM crm_atividade WHERE OID = " + std::to_string(OIDATIVIDADE);
    WorkingSet rs;
    rs = NexConn()->RunSQL(query, cursor::kDynamic, lock::kOptimistic);
    rs->SetField("RPESSOA", RPESSOA);
    rs->SetField("RNEGOCIOPOSSIVEL", RNEGOCIOPOSSIVEL);
    write_contact(rs, rContato, DATA, Observacao, PROXIMOCONTATO, RPROXIMAATIVIDADE, RPROXIMOVENDEDOR);
    rs->SetField("RATIVIDADE", ATIVIDADE);
    rs->Update();
    rs.close();
    return Variant(kDone);
  });
}

void register_activities_members(CRMTable& t) {
  t.method("Cadastrar_Atividade", [](CRM& c, ArgList& a) {
    return c.Cadastrar_Atividade(a.long_(0), a.long_(1), a.long_(2), a.long_(3), a.long_(4), a.required(5),
                                 a.text(6), a.required(7), a.required(8), a.required(9), a.required(10),
                                 a.required(11));
  }, 12);
  t.method("Alterar_Atividade", [](CRM& c, ArgList& a) {
    return c.Alterar_Atividade(a.long_(0), a.long_(1), a.long_(2), a.long_(3), a.required(4), a.required(5),
                               a.long_(6), a.text(7), a.long_(8), a.required(9), a.required(10));
  }, 11);
}

}  // namespace quorvane
