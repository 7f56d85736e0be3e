/*
 * Makes Menus objects that can be created, while calling any member by name raises kNoSuchMember.
 */
#include "nexolum/web/menus.h"

namespace nexolum {
namespace {

class MenusObject final : public Menus {};

}  // namespace

Variant Menus::invoke(std::string_view, CallKind, Args&) { raise_runtime(err::kNoSuchMember); }

MenusRef make_menus() { return std::make_shared<MenusObject>(); }

}  // namespace nexolum
