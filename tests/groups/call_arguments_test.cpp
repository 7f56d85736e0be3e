// GrupoUsuarios by name: an argument more than a member takes is refused, with the class's
// source.
#include <gtest/gtest.h>

#include "../crm/crm_fixture.h"
#include "argument_counts.h"

namespace quorvane {
namespace {

using nexolum::CallKind;
using nexolum::testing::MemberArguments;

// Lists members of GrupoUsuarios with their call kind and argument limit, and hands the table to
// expect_argument_counts together with a live object and the expected source prefix. A changed
// parameter list needs the matching entry changed too. For Let the assigned value is not counted,
// hence 0.
constexpr MemberArguments kMembers[] = {
    {"strSQL", CallKind::Get, 0},             {"strSQL", CallKind::Let, 0},
    {"LastError", CallKind::Get, 0},          {"LastError", CallKind::Let, 0},
    {"Cadastrar_Grupo", CallKind::Method, 4}, {"Excluir_Grupo", CallKind::Method, 2},
    {"Alterar_Grupo", CallKind::Method, 5},   {"fGruposVisiveis", CallKind::Method, 2},
    {"fUsuariosVisiveis", CallKind::Method, 2}, {"fSubGrupos", CallKind::Method, 2},
    {"fUsuariosGRP", CallKind::Method, 1},
};

TEST(GrupoUsuarios, CallsByNameRefuseAnArgumentTooMany) {
  testing::TestDatabase db;
  // The page comes from on_crm_thread, so the object is used inside the callback.
  testing::on_crm_thread(db, [](testing::CrmPage& page) {
    nexolum::testing::expect_argument_counts(*page.crm->cGrupoUsuarios(), "Quorvane.GrupoUsuarios.", kMembers);
  });
}

}  // namespace
}  // namespace quorvane
