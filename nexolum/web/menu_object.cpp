/*
 * Creates the menu object and gives its members common ways to run a statement and to raise a
 * business error.
 */
#include "nexolum/web/menus_object.h"

namespace nexolum {

MenusRef make_menus(MenuServices services) { return std::make_shared<MenusObject>(std::move(services)); }

void MenusObject::run(const std::string& sql) const {
  conex_of(*conn()).Execute(sql);
}

// The message is copied to the shared `mensagem` before the raise, which moves the text away and
// leaves this function.
void MenusObject::business_error(std::string message) const {
  *services_.mensagem = message;
  RaiseError(err::kBusinessRule, "Nexolum.Menu", std::move(message));
}

}  // namespace nexolum
