// The GrupoUsuarios of a thread. Its members are defined by concern:
//   groups_maintenance.cpp  Cadastrar_Grupo, Alterar_Grupo, Excluir_Grupo
//   groups_visibility.cpp   fGruposVisiveis, fUsuariosVisiveis, fSubGrupos, fUsuariosGRP
//   groups_dispatch.cpp     calls by name
// Each operation runs its body through `operation`, which raises any failure again with
// "Quorvane.GrupoUsuarios." + the operation's name; its record sets are WorkingSets of its own.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nexolum/frame/error.h"
#include "quorvane/frame/working_set.h"
#include "quorvane/groups/grupo_usuarios.h"

namespace quorvane {

// Fixed OIDs the groups work with.
namespace group_oid {
constexpr int32_t kClass = 18;           // class id of a group item
constexpr int32_t kSuperCategory = 26210;  // every group is a category below it
constexpr int32_t kMemberRole = 26735;   // agrupamento.RPAPEL of a group member
constexpr int32_t kApplication = 20090;  // the CRM, as the application that deletes groups
}  // namespace group_oid

class GrupoUsuariosObject final : public GrupoUsuarios {
 public:
  GrupoUsuariosObject(nexolum::ConnRef conn, nexolum::BaseRef base) : conn_(std::move(conn)), base_(std::move(base)) {}

  std::string strSQL() override { return str_sql_; }
  void strSQL(const std::string& value) override { str_sql_ = value; }
  std::string LastError() override { return last_error_; }
  void LastError(const std::string& value) override { last_error_ = value; }

  bool Cadastrar_Grupo(int32_t pRespCadastro, const std::string& pNomeGRP, int32_t pOidGRPPai,
                       const std::string& pOBS) override;
  bool Excluir_Grupo(int32_t pOID, int32_t pResponsavel) override;
  bool Alterar_Grupo(int32_t pOID, int32_t pRespCadastro, const std::string& pNomeGRP, int32_t pOidGRPPai,
                     const std::string& pOBS) override;
  std::string fGruposVisiveis(int32_t pOidPessoa, int16_t tipoBusca) override;
  std::string fUsuariosVisiveis(int32_t pOidPessoa, int16_t tipoBusca) override;
  std::string fSubGrupos(int32_t pOidGRP, int16_t tipoBusca) override;
  std::string fUsuariosGRP(const std::string& pListaGRP) override;

 private:
  template <class Body>
  decltype(auto) operation(std::string_view name, Body&& body) {
    return nexolum::guarded(nexolum::source::kGrupoUsuarios, name, std::forward<Body>(body));
  }
  // Builds `query` into strSQL and opens it read-only into `rs`.
  void run(WorkingSet& rs, std::string query);
  // Every group below `root` in pre-order, read a level at a time (see groups_visibility.cpp).
  std::vector<int32_t> descendants(int32_t root);
  // The leaves of the OID list `groups`: their nome, codigo, cid and oid, read into `rs`.
  void read_leaves(WorkingSet& rs, const std::string& groups);
  // Purges the item of the current row of `rs` (nome, codigo, cid, and `oid`) through
  // Base.excluir_item.
  void purge(WorkingSet& rs, int32_t oid, int32_t pResponsavel);

  nexolum::ConnRef conn_;
  nexolum::BaseRef base_;
  std::string str_sql_;
  std::string last_error_;
};

}  // namespace quorvane
