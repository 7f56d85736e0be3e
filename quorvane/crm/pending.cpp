// The CRM members whose operations are not built yet. Called by name, each raises
// kNotAvailable ("A operação ... ainda não está disponível ...") with its source; called typed,
// its definition in the area file does the same (CRMObject::pending).
//
// When you build an area's members, delete their names here (the area's lines, from its
// comment to its last name; leave the blank line around it, so that areas built at the same
// time merge cleanly). See crm/README.md. When the last name goes, remove this file and
// register_pending_members.
#include <utility>

#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {
namespace {

constexpr std::string_view kPendingMembers[] = {

    // crm/deals.cpp
    "Cadastrar_Negocio", "Alterar_Negocio", "Alterar_Vendedor_Negocio", "Alterar_Vendedor_Prospect",

    // crm/outcome.cpp
    "Fechar_Negocio", "Perder_Negocio", "Estornar_Negocio", "Negocio_Status", "Fechamento_Previsto",
    "Diadecorrido",

    // crm/activities.cpp
    "Cadastrar_Atividade", "Alterar_Atividade",

    // crm/visibility.cpp
    "String_Negocio_Vendedor", "String_Empresa_Vendedor", "String_filho", "OidEmpresaCorrente",

};

// One adapter per pending name (a call by name does not tell the adapter which name it came by).
template <size_t I>
nexolum::Variant raise_pending(CRM&, nexolum::ArgList&) {
  CRMObject::pending(kPendingMembers[I]);
}

template <size_t... I>
void add_pending(CRMTable& t, std::index_sequence<I...>) {
  (t.method(kPendingMembers[I], &raise_pending<I>), ...);
}

}  // namespace

void register_pending_members(CRMTable& t) { add_pending(t, std::make_index_sequence<std::size(kPendingMembers)>{}); }

std::span<const std::string_view> pending_members() { return kPendingMembers; }

}  // namespace quorvane
