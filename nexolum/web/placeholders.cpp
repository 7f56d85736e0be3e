#include "nexolum/web/calendario.h"
#include "nexolum/web/menus.h"

namespace nexolum {
namespace {

class MenusObject final : public Menus {};
class CalendarioObject final : public Calendario {};

}  // namespace

Variant Menus::invoke(std::string_view, CallKind, Args&) { raise_runtime(err::kNoSuchMember); }
Variant Calendario::invoke(std::string_view, CallKind, Args&) { raise_runtime(err::kNoSuchMember); }

MenusRef make_menus() { return std::make_shared<MenusObject>(); }
CalendarioRef make_calendario() { return std::make_shared<CalendarioObject>(); }

}  // namespace nexolum
