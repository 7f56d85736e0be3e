/*
 * Builds the trees' markup fragments as strings and sends them through write to the one response
 * fetched at construction. A node's number n ties its pieces together: expander, block_start and
 * input_fields derive their ids from it, so a caller passes the same n to the three. The image
 * addresses come from link_local, which reads the application once and keeps the escaped text for
 * later nodes.
 */
#include "quorvane/trees/tree_markup.h"

#include "nexolum/frame/convert.h"
#include "nexolum/frame/error.h"
#include "nexolum/web/markup_escape.h"

namespace quorvane {
namespace {

using nexolum::markup::html_text;

constexpr std::string_view kLinkLocal = "Link_local";
constexpr std::string_view kNoLinkLocal = "A variável de aplicação Link_local não está definida.";

}  // namespace

// The sum is formed in 32 bits, so it cannot wrap before to_integer checks it: 32767 + 1 arrives
// as 32768 and raises.
int16_t add16(int16_t a, int16_t b) { return nexolum::to_integer(nexolum::Variant(int32_t{a} + int32_t{b})); }

TreeWriter::TreeWriter(nexolum::host::HostObjects& host, std::string_view check_box)
    : host_(host),
      response_(host.response()),
      check_box_(html_text(check_box)),
      check_box_script_(nexolum::markup::double_quoted_script_string(check_box)) {}

void TreeWriter::ensure_host_objects() {
  host_.GetResponse();
  host_.GetApplication();
}

void TreeWriter::write(std::string_view piece) { response_.Write(piece); }

const std::string& TreeWriter::link_local() {
  // Filled only after a successful read, so a failed call leaves nothing cached.
  if (!link_local_) {
    const nexolum::Variant value = host_.application().Value(kLinkLocal);
    if (value.is_empty()) nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane", std::string(kNoLinkLocal));
    link_local_ = html_text(nexolum::to_text(value));
  }
  return *link_local_;
}

void TreeWriter::spacer(int16_t width) {
  write("<img src=\"" + link_local() + "/images/1ptrans.gif\" width=\"" + std::to_string(width) + "\" height=1>");
}

void TreeWriter::expander(int16_t n) {
  const std::string number = std::to_string(n);
  // For n = 3 the click runs tier1Menu(menu3,img3): bare names, which the browser resolves to the
  // elements with those ids. The page has to supply tier1Menu.
  write("<img src=\"" + link_local() + "/images/mais.gif\" width=9 height=9 id=\"img" + number +
        "\" onclick=\"tier1Menu(menu" + number + ",img" + number +
        ")\" class=\"tier1\" onmouseover=\"this.className='tier1over'\"  onmouseout=\"this.className='tier1'\" "
        "style=\"CURSOR: hand\">");
}

void TreeWriter::block_start(int16_t n) {
  // Starts hidden and leaves the span open; the caller writes the closing tag after the nested
  // nodes.
  write("<span ID=\"menu" + std::to_string(n) + "\" STYLE=\"DISPLAY: none\">\r\n");
}

void TreeWriter::caption(std::string_view nome) { write(html_text(nome) + "<br>\r\n"); }

void TreeWriter::last_number(int16_t last) {
  write("<input type=\"hidden\" name=\"ultimo\"  value=\"" + std::to_string(last) + "\">");
}

void TreeWriter::font_end() { write("</font>\r\n"); }

std::string TreeWriter::input_fields(int32_t oid, int16_t n) const {
  return "name=\"" + check_box_ + "\" value=\"" + std::to_string(oid) + "\" id=\"" + check_box_ + std::to_string(n) +
         "\"";
}

// Escaped for script rather than HTML, yet it must denote the same id that input_fields writes.
std::string TreeWriter::script_id(int16_t n) const { return check_box_script_ + std::to_string(n); }

}  // namespace quorvane
