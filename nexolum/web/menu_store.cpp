// The option store: creating, changing and deleting options, and keeping the order numbers of
// each set of siblings (same rEscopo) at 1..n without gaps.
//
// Ordena_Opcoes moves one option: it closes the gap at the option's current place (the later
// siblings move up), cuts the requested place to one past the last sibling, opens the place
// (the siblings at or after it move down) and writes it. Siblings A1 B2 C3 D4: D to 2 gives
// A1 D2 B3 C4; A to 3 gives B1 C2 A3 D4; B to 9 gives A1 C2 D3 B4.
//
// Creating and moving to another parent go through the same renumbering, with the option
// arriving without an order, so that no gap is closed where it never stood:
// - a new option is stored without an order and then placed: E at 2 among A1 B2 C3 D4 gives
//   A1 E2 B3 C4 D5;
// - an option given another parent first leaves its old siblings (those after it move up) and
//   loses its order, then is placed among the new ones. When the place is refused it stays
//   without an order under its new parent, so both sets of siblings keep 1..n.
#include "nexolum/web/menus_object.h"
#include "nexolum/web/menus_sql.h"
#include "nexolum/web/menus_tree.h"

namespace nexolum {
namespace {

constexpr std::string_view kOrdemInvalida = "O número de ordem não pode ser menor ou igual a 0!";
constexpr std::string_view kExclusaoInvalida = "Você não selecionou uma opção do menu válida para exclusão.";
// Ids up to this one are never deleted (7 is the top level itself).
constexpr int32_t kLastFixedOption = 7;

// A number read from the database as it goes into a statement; Null writes nothing, so that a
// Null parent makes the statement invalid and the database refuses it.
std::string number_or_nothing(const Variant& v) { return v.is_null() ? std::string() : menu::decimal(to_long(v)); }

// An object list as it is stored: Null for Null or Empty, else the number (13 for a value that
// is not one, 6 beyond 32 bits). Checked before any statement is built.
Variant list_value(const Variant& rListadeObjetos) {
  const Variant v = resolve_default(rListadeObjetos);
  if (v.is_null() || v.is_empty()) return Variant::null();
  return Variant(to_long(v));
}

bool is_one(const Variant& result) { return !result.is_string() && to_long(result) == 1; }

// What Cadastrar_Opcao and Alterar_Opcao return for a result of Ordena_Opcoes.
std::string store_result(const Variant& result) { return is_one(result) ? "0" : to_text(result); }

// The later siblings of an option that leaves place `place` under `parent` move up by one.
std::string close_gap_sql(int32_t id, int32_t place, const std::string& parent) {
  return "update tx_menu set ORDEM = (ORDEM - 1) where ORDEM > " + menu::decimal(place) + " and Ordem > 1 and id <> " +
         menu::decimal(id) + " and rEscopo = " + parent;
}

}  // namespace

struct MenusObject::Place {
  Variant parent;
  Variant order;
};

Variant MenusObject::Ordena_Opcoes(int32_t ID, int16_t& Ordem, bool Excluir) {
  return guarded_operation("Ordena_Opcoes", [&]() -> Variant {
    if (Ordem <= 0) return Variant(kOrdemInvalida);
    std::shared_ptr<Conn> c = conn();
    const std::string id = menu::decimal(ID);
    Place place;
    const bool found = menu::first_row(*c, "select rEscopo,ORDEM from tx_menu where id = " + id, [&](db::Recordset& rs) {
      place = {rs.Field("rEscopo"), rs.Field("ORDEM")};
    });
    if (!found) return Variant("Opção de MENU: " + id + " inválida!");
    const int32_t current = place.order.is_null() ? 0 : to_long(place.order);
    const std::string parent = number_or_nothing(place.parent);

    if (Excluir) {
      Variant next;
      menu::first_row(*c, "select max(ordem)+1 maxordem from TX_MENU where ordem is not null and rEscopo = " + parent,
                      [&](db::Recordset& rs) { next = rs.Field("maxordem"); });
      Ordem = next.is_null() || next.is_empty() ? int16_t{1} : to_integer(next);
    }
    if (current != 0) run(close_gap_sql(ID, current, parent));
    Variant last;
    const bool has_siblings = menu::first_row(
        *c, "select ORDEM from tx_menu where (id <> " + id + ") and (rEscopo = " + parent +
                ") and (ORDEM is not null) order by ORDEM desc",
        [&](db::Recordset& rs) { last = rs.Field("ORDEM"); });
    if (!has_siblings) {
      Ordem = 1;
    } else if (Ordem > to_long(last) + 1) {
      Ordem = to_integer(Variant(to_long(last) + 1));
    }
    const std::string ordem = menu::decimal(Ordem);
    run("update tx_menu set ORDEM = (ORDEM + 1) where ORDEM >= " + ordem + " and id <> " + id + " and rEscopo = " + parent);
    run("update tx_menu set ORDEM = " + ordem + " where id = " + id);
    return Variant(int16_t{1});
  });
}

std::string MenusObject::Cadastrar_Opcao(const std::string& Nome, const std::string& Link, int32_t rEscopo,
                                         const Variant& rListadeObjetos, int32_t Ordem) {
  return guarded_operation("Cadastrar_Opcao", [&] {
    const Variant lista = list_value(rListadeObjetos);
    int16_t ordem = to_integer(Variant(Ordem));
    int32_t id = 0;
    {
      db::RecordsetRef slot;
      WorkingRecordset rs(slot);
      rs = conn()->OpenTable("TX_Menu", db::cursor::kKeyset, db::lock::kOptimistic);
      rs->AddNew();
      rs->SetField("Nome", Nome);
      rs->SetField("Link", Link);
      rs->SetField("rEscopo", rEscopo);
      rs->SetField("rListadeObjetos", lista);
      // Placed by Ordena_Opcoes below; an order it refuses is kept as given.
      rs->SetField("Ordem", ordem > 0 ? Variant::null() : Variant(ordem));
      rs->Update();
      id = to_long(rs->Field("id"));
      rs.close();
    }
    return store_result(Ordena_Opcoes(id, ordem, false));
  });
}

std::string MenusObject::Alterar_Opcao(int32_t IDOpcao, const std::string& Nome, const std::string& Link,
                                       int32_t rEscopo, const Variant& rListadeObjetos, int32_t Ordem) {
  return guarded_operation("Alterar_Opcao", [&] {
    const Variant lista = list_value(rListadeObjetos);
    int16_t ordem = to_integer(Variant(Ordem));
    Place old;
    bool moves = false;
    {
      std::string query = "select * from TX_Menu where id = " + menu::decimal(IDOpcao);
      db::RecordsetRef slot;
      WorkingRecordset rs(slot);
      rs = conn()->RunSQL(query, db::cursor::kDynamic, db::lock::kOptimistic);
      rs->SetField("Nome", Nome);
      old = {rs->Field("rEscopo"), rs->Field("Ordem")};
      moves = old.parent.is_null() || to_long(old.parent) != rEscopo;
      rs->SetField("Link", Link);
      rs->SetField("rEscopo", rEscopo);
      rs->SetField("rListadeObjetos", lista);
      if (moves) rs->SetField("Ordem", Variant::null());
      rs->Update();
      rs.close();
    }
    // Only a place among 1..n leaves a gap: an order of 0 or less (kept from a refused
    // creation) held none, and closing "after" it would renumber every old sibling.
    if (moves && !old.parent.is_null() && !old.order.is_null() && to_long(old.order) > 0) {
      run(close_gap_sql(IDOpcao, to_long(old.order), number_or_nothing(old.parent)));
    }
    return store_result(Ordena_Opcoes(IDOpcao, ordem, false));
  });
}

std::string MenusObject::Excluir_Opcao(int32_t IDOpcao) {
  return guarded_operation("Excluir_Opcao", [&] {
    delete_option(IDOpcao, 0);
    return std::string("0");
  });
}

void MenusObject::delete_option(int32_t IDOpcao, int depth) {
  if (depth > menu::kMaxMenuDepth) menu::raise_too_deep();
  if (IDOpcao <= kLastFixedOption) business_error(std::string(kExclusaoInvalida));
  int16_t last = 1;
  const Variant placed = Ordena_Opcoes(IDOpcao, last, true);
  if (!is_one(placed)) business_error(to_text(placed));
  std::vector<int32_t> children;
  menu::each_row(*conn(), "select id from TX_Menu where rEscopo = " + menu::decimal(IDOpcao),
                 [&](db::Recordset& rs) { children.push_back(to_long(rs.Field("id"))); });
  for (int32_t child : children) delete_option(child, depth + 1);
  run("delete from TX_Menu where id = " + menu::decimal(IDOpcao));
}

}  // namespace nexolum
