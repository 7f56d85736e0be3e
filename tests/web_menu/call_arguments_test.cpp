// Menus by name: an argument more than a member takes is refused, with the class's source.
#include <gtest/gtest.h>

#include <vector>

#include "argument_counts.h"
#include "menu_fixture.h"

namespace nexolum::testing {
namespace {

// Each of these is tried below both for reading and for assigning, so a new property needs just
// one entry here.
constexpr std::string_view kProperties[] = {
    "MENU_TARGET", "MENU_width", "MENU_left_position", "MENU_top_position", "MENU_font_color",
    "MENU_mouseover_font_color", "MENU_background_color", "MENU_mouseover_background_color", "MENU_border_color",
    "MENU_separator_color", "MENU_top_is_permanent", "MENU_top_is_horizontal", "MENU_tree_is_horizontal",
    "MENU_position_under", "MENU_top_more_images_visible", "MENU_tree_more_images_visible",
    "MENU_top_is_variable_width", "MENU_tree_is_variable_width", "MENU_evaluate_upon_tree_show",
    "MENU_evaluate_upon_tree_hide", "MENU_right_to_left", "MENU_display_on_click", "OIDFuncionario",
};

// The number is how many arguments the operation takes; a call with one more must be refused. It
// has to change along with the operation's signature.
constexpr MemberArguments kOperations[] = {
    {"Alterar_Opcao", CallKind::Method, 6},        {"Cadastrar_Opcao", CallKind::Method, 5},
    {"Excluir_Opcao", CallKind::Method, 1},        {"Montar_Menu", CallKind::Method, 2},
    {"AddRestricaoItemMenu", CallKind::Method, 1}, {"AcessoOpcao", CallKind::Method, 2},
    {"AcessoTotalOpcao", CallKind::Method, 2},     {"Ordena_Opcoes", CallKind::Method, 3},
};

TEST(Menus, CallsByNameRefuseAnArgumentTooMany) {
  std::vector<MemberArguments> members(std::begin(kOperations), std::end(kOperations));
  for (std::string_view property : kProperties) {
    // Reading and assigning are separate kinds of call and get an entry each. The count is 0 for
    // Let too, since the assigned value is not counted as an argument.
    members.push_back({property, CallKind::Get, 0});
    members.push_back({property, CallKind::Let, 0});
  }
  TestDatabase db;
  // The prefix and the member's name together form the expected error source, as in
  // "Nexolum.Menu.AcessoOpcao".
  on_menu_thread(db, [&](MenuPage& page) { expect_argument_counts(*page.menus, "Nexolum.Menu.", members); });
}

}  // namespace
}  // namespace nexolum::testing
