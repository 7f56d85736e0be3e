#include "nexolum/web/menus_object.h"

namespace nexolum {

MenusRef make_menus(std::weak_ptr<Apartment> apartment) { return std::make_shared<MenusObject>(std::move(apartment)); }

MenusRef make_menus() { return make_menus(Apartment::current()); }

std::shared_ptr<Apartment> MenusObject::apartment() const {
  auto a = apartment_.lock();
  if (!a) raise_runtime(err::kObjectNotSet);
  return a;
}

std::shared_ptr<Conn> MenusObject::conn() const { return apartment()->conn(); }

void MenusObject::run(const std::string& sql) const {
  db::ConnectionRef c = conn()->Conex();
  if (!c) raise_runtime(err::kObjectNotSet);
  c->Execute(sql);
}

void MenusObject::business_error(std::string message) const {
  apartment()->gMensagem = message;
  RaiseError(err::kBusinessRule, "Nexolum.Menu", std::move(message));
}

}  // namespace nexolum
