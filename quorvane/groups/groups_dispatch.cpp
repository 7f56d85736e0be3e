// Calls by name on GrupoUsuarios: every member in interface order; all arguments by value.
#include "quorvane/groups/grupo_usuarios_object.h"

namespace quorvane {

using nexolum::ArgList;
using nexolum::Variant;

// The table is built once, on the first call, and shared by every instance; this works because the
// lambdas capture nothing and get the object as their first parameter.
Variant GrupoUsuarios::invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) {
  static const nexolum::MemberTable<GrupoUsuarios> table = [] {
    nexolum::MemberTable<GrupoUsuarios> t(nexolum::source::kGrupoUsuarios);
    t.get("strSQL", [](GrupoUsuarios& g, ArgList&) { return Variant(g.strSQL()); });
    // Get and let share one name, so the call kind tells them apart. The assigned value comes from
    // a.value(), not from a numbered position, and the call returns an empty Variant.
    t.let("strSQL", [](GrupoUsuarios& g, ArgList& a) {
      g.strSQL(nexolum::to_text(a.value()));
      return Variant();
    });
    t.get("LastError", [](GrupoUsuarios& g, ArgList&) { return Variant(g.LastError()); });
    t.let("LastError", [](GrupoUsuarios& g, ArgList& a) {
      g.LastError(nexolum::to_text(a.value()));
      return Variant();
    });
    // The closing number matches the positions read, optional ones included: 0 to 3 make 4. Change
    // it together with the lambda and the interface.
    t.method("Cadastrar_Grupo", [](GrupoUsuarios& g, ArgList& a) {
      return Variant(g.Cadastrar_Grupo(a.long_(0), a.text(1), a.long_(2), a.text_or(3, "")));
    }, 4);
    t.method("Excluir_Grupo", [](GrupoUsuarios& g, ArgList& a) {
      return Variant(g.Excluir_Grupo(a.long_(0), a.long_(1)));
    }, 2);
    t.method("Alterar_Grupo", [](GrupoUsuarios& g, ArgList& a) {
      return Variant(g.Alterar_Grupo(a.long_(0), a.long_(1), a.text(2), a.long_(3), a.text_or(4, "")));
    }, 5);
    t.method("fGruposVisiveis", [](GrupoUsuarios& g, ArgList& a) {
      return Variant(g.fGruposVisiveis(a.long_(0), a.integer_or(1, grupo_default::kGruposVisiveis)));
    }, 2);
    // Called with the person alone, this uses 3 where fGruposVisiveis uses 1: the groups searched
    // for members are those below the person's own, and their own groups are left out.
    t.method("fUsuariosVisiveis", [](GrupoUsuarios& g, ArgList& a) {
      return Variant(g.fUsuariosVisiveis(a.long_(0), a.integer_or(1, grupo_default::kUsuariosVisiveis)));
    }, 2);
    t.method("fSubGrupos", [](GrupoUsuarios& g, ArgList& a) {
      return Variant(g.fSubGrupos(a.long_(0), a.integer_or(1, grupo_default::kSubGrupos)));
    }, 2);
    t.method("fUsuariosGRP", [](GrupoUsuarios& g, ArgList& a) { return Variant(g.fUsuariosGRP(a.text(0))); }, 1);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

GrupoUsuariosRef make_grupo_usuarios(nexolum::ConnRef conn, nexolum::BaseRef base) {
  return std::make_shared<GrupoUsuariosObject>(std::move(conn), std::move(base));
}

}  // namespace quorvane
