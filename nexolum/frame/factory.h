// Creation of the creatable classes by name ("Nexolum.CMain", "Nexolum.treeview",
// "Quorvane.CRM"). Each library registers its classes when it is loaded.
#pragma once

#include <string_view>

#include "nexolum/frame/dispatch.h"

namespace nexolum {

using Creator = ObjectRef (*)();

// Registers `progid` (compared without regard to case); a later registration replaces it.
void register_class(std::string_view progid, Creator creator);

// A new object of the class registered as `progid`. Raises 429 for an unknown name, and
// whatever the class's construction raises.
ObjectRef CreateObject(std::string_view progid);

// Registers a class at library load: `static const ClassRegistration r("X.Y", &make);`
struct ClassRegistration {
  ClassRegistration(std::string_view progid, Creator creator) { register_class(progid, creator); }
};

}  // namespace nexolum
