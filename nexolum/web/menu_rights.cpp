// The access questions that pages ask about one option (the rules are in menu_access.cpp).
#include "nexolum/web/menus_access.h"
#include "nexolum/web/menus_object.h"
#include "nexolum/web/menus_sql.h"
#include "nexolum/web/menus_tree.h"

namespace nexolum {
namespace {

constexpr std::string_view kSemOpcao = ", o Id enviado não tem nenhum registro de opção associado.";
// rEscopo of the options of the top level.
constexpr int32_t kTopLevel = 7;

// A missing option is reported as a text result and not as an error, so callers must tell this
// text from the numbers 0 and 1.
Variant no_option(std::string_view operation) { return Variant("Erro na função " + std::string(operation) + std::string(kSemOpcao)); }

}  // namespace

// Looks at the option's own list only: neither the list that contains it nor the options above are
// asked.
Variant MenusObject::AcessoOpcao(int32_t OIDFuncionario, int32_t IDOpcao) {
  return guarded_operation("AcessoOpcao", [&]() -> Variant {
    std::shared_ptr<Conn> c = conn();
    Variant list;
    const bool found = menu::first_row(*c, "select rListadeObjetos from TX_Menu where Id = " + menu::decimal(IDOpcao),
                                       [&](db::Recordset& rs) { list = rs.Field("rListadeObjetos"); });
    if (!found) return no_option("AcessoOpcao");
    // An option without a list is open to everyone. This returns before the person is looked up,
    // so even an unknown id gets 1.
    if (list.is_null()) return Variant(int16_t{1});
    menu::MenuAccess access(*c, OIDFuncionario);
    return Variant(access.list_right(to_long(list)));
  });
}

Variant MenusObject::AcessoTotalOpcao(int32_t OIDFuncionario, int32_t IDOpcao) {
  return guarded_operation("AcessoTotalOpcao", [&]() -> Variant {
    std::shared_ptr<Conn> c = conn();
    // One object for the whole climb, so the person's user and holders are read at most once and
    // lists met again cost no new permission query.
    menu::MenuAccess access(*c, OIDFuncionario);
    // The option, then each option above it while the answer is 1.
    for (int depth = 0;; ++depth) {
      // Ends the climb if the parent links form a circle. Depth 0 is the option itself, so up to
      // kMaxMenuDepth levels above it are read.
      if (depth > menu::kMaxMenuDepth) menu::raise_too_deep();
      Variant parent;
      Variant list;
      const bool found = menu::first_row(*c,
                                         "select rEscopo, rListadeObjetos from TX_Menu where Id = " + menu::decimal(IDOpcao),
                                         [&](db::Recordset& rs) {
                                           parent = rs.Field("rEscopo");
                                           list = rs.Field("rListadeObjetos");
                                         });
      // Applies to the options above as well: a parent id without a row gives the text even though
      // the options below it answered 1.
      if (!found) return no_option("AcessoTotalOpcao");
      const int16_t answer = list.is_null() ? int16_t{1} : access.total_list_right(to_long(list));
      // The first denial ends the climb. With option 30 under 20 and 20 under 7, both must answer
      // 1; 7 marks the top and is not read as an option.
      if (answer != 1 || parent.is_null() || to_long(parent) == kTopLevel) return Variant(answer);
      IDOpcao = to_long(parent);
    }
  });
}

}  // namespace nexolum
