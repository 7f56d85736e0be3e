// Companies and contacts: registering and changing companies with their address, and their
// contacts.
//
// Not built yet: every member below raises the not-available error, typed here and by name
// through crm/pending.cpp. See crm/README.md for how to build one.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {

std::string CRMObject::Cadastrar_Empresa(const Variant& /*RAZAOSOCIAL*/, const Variant& /*Vendedor*/,
                                         const Variant& /*Observacao*/, const Variant& /*NOME*/,
                                         const Variant& /*CIDADE*/, const Variant& /*CEP*/,
                                         const Variant& /*BAIRRO*/, const Variant& /*Complemento*/,
                                         const Variant& /*Numero*/, const Variant& /*Rua*/,
                                         const Variant& /*CATEGORIA_CADASTRO*/) {
  pending("Cadastrar_Empresa");
}

std::string CRMObject::Alterar_Empresa(Variant& /*OID*/, const Variant& /*RAZAOSOCIAL*/, const Variant& /*Vendedor*/,
                                       const std::string& /*Observacao*/, const Variant& /*NOME*/,
                                       const Variant& /*CIDADE*/, const Variant& /*CEP*/, const Variant& /*BAIRRO*/,
                                       const Variant& /*Complemento*/, const Variant& /*Numero*/,
                                       const Variant& /*Rua*/) {
  pending("Alterar_Empresa");
}

std::string CRMObject::Cadastrar_Contato(int32_t /*Vendedor*/, const Variant& /*NOMECONTATO*/, int32_t /*CARGO*/,
                                         int32_t /*Empresa*/) {
  pending("Cadastrar_Contato");
}

std::string CRMObject::Alterar_Contato(Variant& /*OID*/, const Variant& /*Vendedor*/, const Variant& /*NOMECONTATO*/,
                                       const Variant& /*CARGO*/, const Variant& /*Empresa*/) {
  pending("Alterar_Contato");
}

void register_companies_members(CRMTable&) {}

}  // namespace quorvane
