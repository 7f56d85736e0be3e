// The user groups of the CRM: a tree of group items (class 18, each registered as a category
// under 26210; a group's parent is its rescopo) whose members are persons linked by an
// agrupamento row in the role 26735. A person sees the members of the groups below their own.
// Pages reach the thread's instance through CRM.cGrupoUsuarios; not creatable on its own.
//
// Every operation runs on the thread's Conn and Base, whose first connection must be open. A
// failure is raised again with its number and description and the source
// "Quorvane.GrupoUsuarios." followed by the operation's name. Lists are OID lists ("15, 22").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "nexolum/data/conn.h"
#include "nexolum/frame/dispatch.h"
#include "nexolum/store/base.h"

namespace quorvane {

// Defaults of the optional arguments, used by typed callers and by the calls by name alike.
namespace grupo_default {
constexpr int16_t kGruposVisiveis = 1;   // fGruposVisiveis: the person's own groups
constexpr int16_t kUsuariosVisiveis = 3;  // fUsuariosVisiveis: the groups below the person's own
constexpr int16_t kSubGrupos = 2;        // fSubGrupos: every depth
}  // namespace grupo_default

// Members in interface order. All arguments are passed by value.
class GrupoUsuarios : public nexolum::Dispatch {
 public:
  // The text of the last query the class built; pages may read it.
  virtual std::string strSQL() = 0;
  virtual void strSQL(const std::string& value) = 0;
  // Free for the page; the class never writes it.
  virtual std::string LastError() = 0;
  virtual void LastError(const std::string& value) = 0;

  // Creates the group item below pOidGRPPai and registers it as a category under 26210.
  // Returns true.
  virtual bool Cadastrar_Grupo(int32_t pRespCadastro, const std::string& pNomeGRP, int32_t pOidGRPPai,
                               const std::string& pOBS = "") = 0;
  // Removes the group and its whole subtree, deepest groups first, each purged through
  // Base.excluir_item (application 20090, not kept in the recycle bin). No transaction: groups
  // removed before a failure stay removed. Raises 1001 when a pass removes nothing (the
  // subtree would never shrink) and when the subtree holds a cycle. Returns true.
  virtual bool Excluir_Grupo(int32_t pOID, int32_t pResponsavel) = 0;
  // Renames the group, moves it below pOidGRPPai and replaces its observation. Returns true.
  virtual bool Alterar_Grupo(int32_t pOID, int32_t pRespCadastro, const std::string& pNomeGRP, int32_t pOidGRPPai,
                             const std::string& pOBS = "") = 0;
  // The groups the person sees: 1 their own, 2 their own with every group below each, 3 only
  // the groups below their own. Raises 1001 on a cycle below a group.
  virtual std::string fGruposVisiveis(int32_t pOidPessoa, int16_t tipoBusca = grupo_default::kGruposVisiveis) = 0;
  // The person, then the members (any role) of fGruposVisiveis(pOidPessoa, tipoBusca).
  virtual std::string fUsuariosVisiveis(int32_t pOidPessoa,
                                        int16_t tipoBusca = grupo_default::kUsuariosVisiveis) = 0;
  // The groups below pOidGRP: with tipoBusca 2 every depth in pre-order (each group before its
  // descendants), otherwise the direct children only. Raises 1001 when the rescopo links below
  // pOidGRP lead back to a group already listed.
  virtual std::string fSubGrupos(int32_t pOidGRP, int16_t tipoBusca = grupo_default::kSubGrupos) = 0;
  // The members (ritem, every role) of the groups listed. Raises 13 before any SQL when the
  // list is not integers separated by commas; the empty list gives the empty list.
  virtual std::string fUsuariosGRP(const std::string& pListaGRP) = 0;

  std::string_view class_name() const override { return "GrupoUsuarios"; }
  nexolum::Variant invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) override;
};

using GrupoUsuariosRef = std::shared_ptr<GrupoUsuarios>;

// A new GrupoUsuarios working on the thread's Conn and Base.
GrupoUsuariosRef make_grupo_usuarios(nexolum::ConnRef conn, nexolum::BaseRef base);

}  // namespace quorvane
