// Writing the menu script: the script variables that the page's hierarchical-menu library reads.
//
//   HM_NovaPagina="<target>";          the window or frame the links open in
//   HM_Array<n> = [                    the top menu: a header of appearance values, then one
//   [<width>,   // menu_width            item per visible option
//   ...
//   ],                         // display_on_click
//   ["&nbsp; <caption> &nbsp;|","<link>",1,0,<has children>],
//   ...
//   ]
//
//   HM_Array<n>_<k> = [                submenu of the k-th visible option of HM_Array<n>, and so
//   [],                                on, depth first
//   ["<caption>","<link>",1,0,<has children>]
//   ]
//
// Every line ends in CR LF. A hidden option still ends its line, so the script keeps one line
// per stored option; a comma stands between two items and on the line of a hidden option that
// has a visible one after it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nexolum/frame/variant.h"
#include "nexolum/host/host.h"
#include "nexolum/web/menus_tree.h"

namespace nexolum::menu {

// The appearance properties of a Menus object, as the header writes them.
struct Appearance {
  std::string target;
  int16_t width = 0;
  int16_t left_position = 0;
  int16_t top_position = 0;
  std::string font_color;
  std::string mouseover_font_color;
  std::string background_color;
  std::string mouseover_background_color;
  std::string border_color;
  std::string separator_color;
  int16_t top_is_permanent = 0;
  int16_t top_is_horizontal = 0;
  int16_t tree_is_horizontal = 0;
  int16_t position_under = 0;
  int16_t top_more_images_visible = 0;
  int16_t tree_more_images_visible = 0;
  std::string top_is_variable_width;
  std::string tree_is_variable_width;
  Variant evaluate_upon_tree_show;
  Variant evaluate_upon_tree_hide;
  Variant right_to_left;
  Variant display_on_click;
};

// Writes the top menu `array_name` of `tree` and all its submenus to `out`, each piece at once.
// Raises what the appearance's variants raise when converted to text (13 for an array) and
// what the response raises.
void write_menu(host::Response& out, const Appearance& appearance, const Tree& tree, const std::string& array_name);

// A stored caption or link as the body of a double-quoted script string. The stored text is
// written as it is, its backslash escapes included, except where it would end the string or the
// script early: a double quote that no backslash escapes becomes \", a line break \r or \n, the
// separators U+2028 and U+2029 \u2028 and \u2029, "</script" (any letter case) "<\/script", and a
// backslash at the very end is doubled. A text without these comes back unchanged.
std::string script_string_body(std::string_view text);
// script_string_body appended to `out`.
void append_script_string(std::string& out, std::string_view text);

}  // namespace nexolum::menu
