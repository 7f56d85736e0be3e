// Sellers: registering a seller with login and groups, and moving a seller to another group.
//
// Not built yet: every member below raises the not-available error, typed here and by name
// through crm/pending.cpp. See crm/README.md for how to build one.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {

bool CRMObject::Cadastrar_Vendedor(const Variant& /*NomeDaPessoa*/, const Variant& /*NomeDaRua*/,
                                   const Variant& /*Numero*/, const Variant& /*Complemento*/,
                                   const Variant& /*NomeBairro*/, const Variant& /*CEP*/, const Variant& /*rCidade*/,
                                   const Variant& /*ListaDeGrupos*/, Variant& /*LoginDoCRM*/,
                                   const Variant& /*SenhaDoCRM*/, const Variant& /*RespCadastro*/,
                                   Variant& /*OidPessoaFisica*/, const Variant& /*msgusr*/,
                                   const std::string& /*Observacao*/) {
  pending("Cadastrar_Vendedor");
}

bool CRMObject::Alterar_Grupo_Vendedor(int32_t /*RGRUPO*/, int32_t /*OIDPessoa*/) {
  pending("Alterar_Grupo_Vendedor");
}

void register_sellers_members(CRMTable&) {}

}  // namespace quorvane
