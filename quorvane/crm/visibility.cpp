// Visibility lists: the subqueries of the deals and companies a seller may see, the organisation
// subtree below a seller, and the company in use.
//
// Not built yet: every member below raises the not-available error, typed here and by name
// through crm/pending.cpp. See crm/README.md for how to build one.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {

std::string CRMObject::String_Negocio_Vendedor(int32_t /*OidVendedor*/, const Variant& /*OIDEMPRESA*/,
                                               bool /*ABERTO*/, bool /*FECHADO*/, bool /*Perdido*/,
                                               int16_t /*tipoBusca*/) {
  pending("String_Negocio_Vendedor");
}

Variant CRMObject::String_Empresa_Vendedor(int32_t /*OidVendedor*/, bool /*Cliente*/) {
  pending("String_Empresa_Vendedor");
}

std::string CRMObject::String_filho(const Variant& /*OID*/) {
  pending("String_filho");
}

int32_t CRMObject::OidEmpresaCorrente() {
  pending("OidEmpresaCorrente");
}

void register_visibility_members(CRMTable&) {}

}  // namespace quorvane
