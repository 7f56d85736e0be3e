// Deal outcome: closing, losing and reopening deals, and the status texts of deal lists.
//
// Not built yet: every member below raises the not-available error, typed here and by name
// through crm/pending.cpp. See crm/README.md for how to build one.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {

Variant CRMObject::Fechar_Negocio(const Variant& /*DATAFECHAMENTO*/, const Variant& /*oidNegocio*/) {
  pending("Fechar_Negocio");
}

Variant CRMObject::Perder_Negocio(const Variant& /*DATAFECHAMENTO*/, int32_t /*RMOTIVO*/,
                                  const Variant& /*Observacao*/, int32_t /*oidNegocio*/) {
  pending("Perder_Negocio");
}

Variant CRMObject::Estornar_Negocio(const Variant& /*oidNegocio*/) {
  pending("Estornar_Negocio");
}

std::string CRMObject::Negocio_Status(int32_t /*oidNegocio*/) {
  pending("Negocio_Status");
}

Variant CRMObject::Fechamento_Previsto(const Variant& /*DATAFECHAMENTO*/, const Variant& /*DATAPROVAVEL*/,
                                       const Variant& /*RMOTIVO*/) {
  pending("Fechamento_Previsto");
}

std::string CRMObject::Diadecorrido(const Variant& /*oidNegocio*/) {
  pending("Diadecorrido");
}

void register_outcome_members(CRMTable&) {}

}  // namespace quorvane
