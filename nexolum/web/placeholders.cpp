#include "nexolum/web/calendario.h"

namespace nexolum {
namespace {

class CalendarioObject final : public Calendario {};

}  // namespace

Variant Calendario::invoke(std::string_view, CallKind, Args&) { raise_runtime(err::kNoSuchMember); }

CalendarioRef make_calendario() { return std::make_shared<CalendarioObject>(); }

}  // namespace nexolum
