// Activities: recording and changing the contacts sellers had with companies.
//
// Not built yet: every member below raises the not-available error, typed here and by name
// through crm/pending.cpp. See crm/README.md for how to build one.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {

Variant CRMObject::Cadastrar_Atividade(int32_t /*RPESSOA*/, int32_t /*RNEGOCIOPOSSIVEL*/, int32_t /*RATIVIDADE*/,
                                       int32_t /*rVendedor*/, int32_t /*rContato*/, const Variant& /*DATA*/,
                                       const std::string& /*Observacao*/, const Variant& /*PROXIMOCONTATO*/,
                                       const Variant& /*RPROXIMAATIVIDADE*/, const Variant& /*CRIADOEM*/,
                                       const Variant& /*NOME*/, const Variant& /*RPROXIMOVENDEDOR*/) {
  pending("Cadastrar_Atividade");
}

Variant CRMObject::Alterar_Atividade(int32_t /*RPESSOA*/, int32_t /*RNEGOCIOPOSSIVEL*/, int32_t /*rVendedor*/,
                                     int32_t /*rContato*/, const Variant& /*DATA*/,
                                     const Variant& /*PROXIMOCONTATO*/, int32_t /*OIDATIVIDADE*/,
                                     const std::string& /*Observacao*/, int32_t /*ATIVIDADE*/,
                                     const Variant& /*RPROXIMAATIVIDADE*/, const Variant& /*RPROXIMOVENDEDOR*/) {
  pending("Alterar_Atividade");
}

void register_activities_members(CRMTable&) {}

}  // namespace quorvane
