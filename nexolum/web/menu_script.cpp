// Montar_Menu: the menu script of one top menu, read level by level (menu_tree.cpp) and written
// piece by piece into the current response (menu_script_text.cpp).
#include "nexolum/web/menus_object.h"
#include "nexolum/web/menus_tree.h"

namespace nexolum {

void MenusObject::Montar_Menu(int32_t IDMenu, int16_t Numero) {
  guarded_operation("Montar_Menu", [&] {
    host::Response& response = services_.host->response();
    const menu::Tree tree = menu::read_tree(*conn(), IDMenu, funcionario_);
    menu::write_menu(response, look_, tree, "HM_Array" + std::to_string(Numero));
  });
}

Variant MenusObject::AddRestricaoItemMenu(std::string Link) {
  return guarded_operation("AddRestricaoItemMenu", [&] {
    restricoes_.push_back(std::move(Link));
    return Variant();
  });
}

}  // namespace nexolum
