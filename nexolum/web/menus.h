// The database-driven drop-down menu: option store, access rights and script generation.
// Handed out by CMain.Menu. Its members come with the menu's own work; until then the object
// exists so that pages and CMain can reach it.
#pragma once

#include <memory>

#include "nexolum/frame/dispatch.h"

namespace nexolum {

class Menus : public Dispatch {
 public:
  std::string_view class_name() const override { return "Menus"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using MenusRef = std::shared_ptr<Menus>;
MenusRef make_menus();

}  // namespace nexolum
