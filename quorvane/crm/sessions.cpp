// Usage sessions of the CRM application: the shared library's pair of operations on the
// thread's Base, for the application 20090, raised again with this class's source. Closing
// first opens the thread's connection when it is not open.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {

using nexolum::ArgList;

int32_t CRMObject::Iniciar_Sessao_Uso(int32_t rUsuario, const std::string& Estacao) {
  return operation("Iniciar_Sessao_Uso",
                   [&] { return NexBase()->Iniciar_Sessao_Uso(rUsuario, Estacao, crm_oid::kApplication); });
}

bool CRMObject::Finalizar_Sessao_Uso(int32_t OIDSessaoApp, int16_t Motivo) {
  return operation("Finalizar_Sessao_Uso", [&] {
    const nexolum::ConnRef conn = NexConn();
    const nexolum::db::ConnectionRef conex = conn->Conex();
    if (!conex || conex->State() != nexolum::db::state::kOpen) conn->OpenConn(nexolum::db::location::kServer);
    return NexBase()->Finalizar_Sessao_Uso(OIDSessaoApp, Motivo);
  });
}

void register_sessions_members(CRMTable& t) {
  t.method("Iniciar_Sessao_Uso", [](CRM& c, ArgList& a) {
    return Variant(c.Iniciar_Sessao_Uso(a.long_(0), a.text(1)));
  }, 2);
  t.method("Finalizar_Sessao_Uso", [](CRM& c, ArgList& a) {
    return Variant(c.Finalizar_Sessao_Uso(a.long_(0), a.integer_or(1, crm_default::kMotivo)));
  }, 2);
}

}  // namespace quorvane
