// Creating, changing and removing groups.
#include <algorithm>
#include <cstdint>

#include "nexolum/frame/date.h"
#include "quorvane/frame/oid_list.h"
#include "quorvane/groups/grupo_usuarios_object.h"

namespace quorvane {
namespace {

using nexolum::Variant;

std::string decimal(int32_t n) { return std::to_string(n); }

// Commas plus one: "15, 22" gives 2. Empty text needs its own case, or it would count as 1.
size_t count_oids(const std::string& list) { return list.empty() ? 0 : std::count(list.begin(), list.end(), ',') + 1; }

[[noreturn]] void raise_no_progress(int32_t group) {
  nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane.GrupoUsuarios",
                      "A exclusão dos subgrupos do grupo " + decimal(group) +
                          " não avançou: nenhum grupo saiu da árvore nesta passagem.");
}

}  // namespace

bool GrupoUsuariosObject::Cadastrar_Grupo(int32_t pRespCadastro, const std::string& pNomeGRP, int32_t pOidGRPPai,
                                          const std::string& pOBS) {
  return operation("Cadastrar_Grupo", [&] {
    // The item comes first because registering the category needs the OID it returns.
    const int32_t group = base_->cadastrar_item(pRespCadastro, pNomeGRP, group_oid::kClass, nexolum::oid::kRoot,
                                                pOidGRPPai, Variant::missing(), Variant::missing(), -1, pOBS, "", 0);
    base_->cadastrar_categoria(group_oid::kSuperCategory, "", group);
    return true;
  });
}

bool GrupoUsuariosObject::Alterar_Grupo(int32_t pOID, int32_t pRespCadastro, const std::string& pNomeGRP,
                                        int32_t pOidGRPPai, const std::string& pOBS) {
  return operation("Alterar_Grupo", [&] {
    // An omitted pOBS arrives here as empty text and is passed on as a value, not as missing.
    base_->alterar_item(pOID, pRespCadastro, Variant(pNomeGRP), Variant(pOidGRPPai), Variant::missing(),
                        Variant(pOBS), Variant::missing());
    return true;
  });
}

// A leaf is a listed group that no listed group names as its rescopo. For the chain 10 > 15 > 22
// the list below 10 is "15, 22", the inner select yields 10 and 15, and only 22 remains. Without
// the null test, one null rescopo would make "not in" match no row. The list must not be empty, as
// "in ()" is not valid SQL.
void GrupoUsuariosObject::read_leaves(WorkingSet& rs, const std::string& groups) {
  run(rs, "select nome, codigo, cid, oid from item_r where oid in (" + groups +
              ") and oid not in (select rescopo from item_r where oid in (" + groups + ") and rescopo is not null)");
}

// The oid is a parameter because the last query of Excluir_Grupo does not select that column.
void GrupoUsuariosObject::purge(WorkingSet& rs, int32_t oid, int32_t pResponsavel) {
  base_->excluir_item(nexolum::to_text(rs->Field("nome")), nexolum::to_text(rs->Field("codigo")), pResponsavel,
                      nexolum::date::now(), group_oid::kApplication, nexolum::to_long(rs->Field("cid")), oid, false);
}

bool GrupoUsuariosObject::Excluir_Grupo(int32_t pOID, int32_t pResponsavel) {
  return operation("Excluir_Grupo", [&] {
    // Each pass removes the current leaves of the subtree; a pass must shrink it.
    size_t before = SIZE_MAX;
    // The subtree is read again for each pass, since removing the leaves turns their parents into
    // leaves.
    for (std::string subtree = fSubGrupos(pOID, 2); !subtree.empty(); subtree = fSubGrupos(pOID, 2)) {
      const size_t now = count_oids(subtree);
      // SIZE_MAX lets the first pass through; after that, an equal or larger count ends the loop
      // with the error.
      if (now >= before) raise_no_progress(pOID);
      before = now;
      WorkingSet rs;
      read_leaves(rs, subtree);
      if (rs->IsEOF()) raise_no_progress(pOID);
      for (; !rs->IsEOF(); rs->MoveNext()) purge(rs, nexolum::to_long(rs->Field("oid")), pResponsavel);
    }
    // The group is not in its own subtree list, so it goes last, once nothing is left below it. If
    // it has no row, nothing is purged and the result is still true.
    WorkingSet rs;
    run(rs, "select nome, codigo, cid from item_r where oid = " + decimal(pOID));
    if (!rs->IsEOF()) purge(rs, pOID, pResponsavel);
    return true;
  });
}

}  // namespace quorvane
