// The menu script's text: the header of the top array, the arrays and their items.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "nexolum/frame/text.h"
#include "nexolum/web/menus_script.h"

namespace nexolum::menu {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The text form of a variant property: nothing for Empty and Null.
std::string text_form(const Variant& v) { return v.is_empty() || v.is_null() ? std::string() : to_text(v); }

std::string quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q.append(1, '"').append(s).append(1, '"');
  return q;
}

// One header line: the value, a comma, `spaces` blanks and the comment.
struct HeaderLine {
  std::string value;
  int spaces;
  std::string_view comment;
};

// Writes `parts` joined, as one piece.
void write(host::Response& out, std::initializer_list<std::string_view> parts) {
  std::string piece;
  for (std::string_view p : parts) piece.append(p);
  out.Write(piece);
}

void write_header(host::Response& out, const Appearance& a, const std::string& array_name) {
  write(out, {"HM_NovaPagina=", quoted(a.target), ";", kLineEnd});
  write(out, {array_name, " = [", kLineEnd});
  const std::array<HeaderLine, 22> lines{{
      {std::string(1, '[').append(std::to_string(a.width)), 26, "// menu_width"},
      {std::to_string(a.left_position), 1, "// left_position"},
      {std::to_string(a.top_position), 28, "// top_position"},
      {quoted(a.font_color), 25, "// font_color"},
      {quoted(a.mouseover_font_color), 22, "// mouseover_font_color"},
      {quoted(a.background_color), 22, "// background_color"},
      {quoted(a.mouseover_background_color), 23, "// mouseover_background_color"},
      {quoted(a.border_color), 24, "// border_color"},
      {quoted(a.separator_color), 23, "// separator_color"},
      {std::to_string(a.top_is_permanent), 29, "// top_is_permanent"},
      {std::to_string(a.top_is_horizontal), 29, "// top_is_horizontal"},
      {std::to_string(a.tree_is_horizontal), 29, "// tree_is_horizontal"},
      {std::to_string(a.position_under), 29, "// position_under"},
      {std::to_string(a.top_more_images_visible), 29, "// top_more_images_visible"},
      {std::to_string(a.tree_more_images_visible), 29, "// tree_more_images_visible"},
      {quoted(text_form(a.evaluate_upon_tree_show)), 24, "// evaluate_upon_tree_show"},
      {quoted(text_form(a.evaluate_upon_tree_hide)), 24, "// evaluate_upon_tree_hide"},
      {text_form(a.right_to_left), 30, "// right_to_left"},
      {text_form(a.display_on_click), 26, "// display_on_click"},
      {a.top_is_variable_width, 26, "// top_is_variable_width"},
      {a.tree_is_variable_width, 30, "// tree_is_variable_width"},
      {"]", 25, "// display_on_click"},
  }};
  for (const HeaderLine& line : lines) {
    write(out, {line.value, ",", std::string(static_cast<size_t>(line.spaces), ' '), line.comment, kLineEnd});
  }
}

// The item of an option: "[caption","link",1,0,<has children>]"; the top menu frames the caption.
void write_item(host::Response& out, const Option& o, bool top) {
  std::string s;
  s.reserve(o.nome.size() + o.link.size() + 32);
  s.append("[\"");
  if (top) s.append("&nbsp; ");
  append_script_string(s, o.nome);
  if (top) s.append(" &nbsp;|");
  s.append("\",\"");
  append_script_string(s, o.link);
  s.append(o.has_children ? "\",1,0,1]" : "\",1,0,0]");
  out.Write(s);
}

// The items of `rows`, one line each; `open` writes the array's opening at the first visible
// one. A comma follows an item, or stands alone on a hidden option's line, when a visible
// option comes next and the array is open. Returns whether the array was opened.
template <class Open>
bool write_items(host::Response& out, const Tree& tree, const std::vector<size_t>& rows, bool top, Open&& open) {
  bool opened = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Option& o = tree.options[rows[i]];
    if (o.visible) {
      if (!opened) {
        open();
        opened = true;
      }
      write_item(out, o, top);
    }
    if (opened && i + 1 < rows.size() && tree.options[rows[i + 1]].visible) out.Write(",");
    out.Write(kLineEnd);
  }
  return opened;
}

void write_submenus(host::Response& out, const Tree& tree, const std::vector<size_t>& rows, const std::string& name);

// The submenu of one option under `name`, then the submenus below it.
void write_submenu(host::Response& out, const Tree& tree, const Option& option, const std::string& name) {
  if (option.children.empty()) return;
  const bool opened = write_items(out, tree, option.children, false,
                                  [&] { write(out, {name, " = [", kLineEnd, "[],", kLineEnd}); });
  if (opened) write_submenus(out, tree, option.children, name);
}

// Closes an opened array and writes the submenu of its k-th visible option as `name`_k.
void write_submenus(host::Response& out, const Tree& tree, const std::vector<size_t>& rows, const std::string& name) {
  write(out, {"]", kLineEnd, kLineEnd});
  int k = 0;
  for (size_t row : rows) {
    const Option& o = tree.options[row];
    if (o.visible) write_submenu(out, tree, o, name + '_' + std::to_string(++k));
  }
}

// The characters that can start what append_script_string rewrites.
bool needs_care(char c) { return c == '"' || c == '\\' || c == '\r' || c == '\n' || c == '<' || c == '\xE2'; }

bool starts_script_end(std::string_view text, size_t i) {
  constexpr std::string_view kEnd = "</script";
  return text.size() - i >= kEnd.size() && text::iequals(text.substr(i, kEnd.size()), kEnd);
}

}  // namespace

void write_menu(host::Response& out, const Appearance& appearance, const Tree& tree, const std::string& array_name) {
  const bool opened = write_items(out, tree, tree.top, true, [&] { write_header(out, appearance, array_name); });
  if (opened) write_submenus(out, tree, tree.top, array_name);
}

void append_script_string(std::string& out, std::string_view text) {
  // Most texts hold none of the characters that need care.
  if (std::none_of(text.begin(), text.end(), needs_care)) {
    out.append(text);
    return;
  }
  bool escaped = false;  // the previous character is a backslash that escapes this one
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<' && starts_script_end(text, i)) {
      out += "<\\/";
      ++i;
      escaped = false;
      continue;
    }
    if (escaped) {
      out += c;
      // A backslash before CR LF continues the line over both.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += text[++i];
      escaped = false;
      continue;
    }
    const std::string_view rest = text.substr(i);
    if (c == '\\') {
      out += c;
      escaped = true;
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (rest.substr(0, 3) == "\u2028" || rest.substr(0, 3) == "\u2029") {
      out += rest[2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  if (escaped) out += '\\';
}

std::string script_string_body(std::string_view text) {
  std::string out;
  append_script_string(out, text);
  return out;
}

}  // namespace nexolum::menu
