// The month calendar page generator. Handed out by CMain.Calendar. Its members come with the
// calendar's own work; until then the object exists so that pages and CMain can reach it.
#pragma once

#include <memory>

#include "nexolum/frame/dispatch.h"

namespace nexolum {

class Calendario : public Dispatch {
 public:
  std::string_view class_name() const override { return "Calendario"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using CalendarioRef = std::shared_ptr<Calendario>;
CalendarioRef make_calendario();

}  // namespace nexolum
