// Deals: creating and changing deals, and moving deals and companies to another seller.
//
// Not built yet: every member below raises the not-available error, typed here and by name
// through crm/pending.cpp. See crm/README.md for how to build one.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {

Variant CRMObject::Cadastrar_Negocio(int32_t /*RPESSOA*/, int32_t /*rContato*/, int32_t /*Vendedor*/,
                                     const std::string& /*DATAPROVAVEL*/, const std::string& /*codClasseProdutos*/,
                                     int32_t /*rIndicador*/, const std::string& /*Observacao*/,
                                     const std::string& /*NOME*/, double /*ValorProvavel*/, int16_t& /*nErro*/) {
  pending("Cadastrar_Negocio");
}

std::string CRMObject::Alterar_Negocio(const Variant& /*oidNegocio*/, int32_t /*rContato*/, int32_t /*Vendedor*/,
                                       const std::string& /*DATAPROVAVEL*/, const std::string& /*codClasseProdutos*/,
                                       int32_t /*rIndicador*/, const std::string& /*Observacao*/,
                                       double /*ValorProvavel*/, int16_t& /*nErro*/) {
  pending("Alterar_Negocio");
}

Variant CRMObject::Alterar_Vendedor_Negocio(const Variant& /*NOVOVENDEDOR*/, const Variant& /*oidNegocio*/) {
  pending("Alterar_Vendedor_Negocio");
}

Variant CRMObject::Alterar_Vendedor_Prospect(const Variant& /*NOVOVENDEDOR*/, const Variant& /*OIDProspect*/) {
  pending("Alterar_Vendedor_Prospect");
}

void register_deals_members(CRMTable&) {}

}  // namespace quorvane
