// What the classification tree and the seller tree write alike: the indentation spacer, the
// expander image and the start of a node's block, a leaf's caption, the hidden last node number
// and the end of the tree's font, with the node numbers and widths they count in 16 bits.
//
// Texts go into the markup escaped: the site's base address, the CheckBox name and the node
// names HTML-escaped, the CheckBox name in a script as a script string. A text without '&', '<',
// '>', quotes or backslashes comes out as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "nexolum/host/host_objects.h"

namespace quorvane {

// a + b as a 16-bit number; raises 6 (overflow) outside its range.
int16_t add16(int16_t a, int16_t b);

// One call's writing into the current response.
class TreeWriter {
 public:
  // Fetches the Response of the component's host objects (raises 91 outside a request).
  TreeWriter(nexolum::host::HostObjects& host, std::string_view check_box);

  // Makes sure the Response and the Application are there, as every node does.
  void ensure_host_objects();
  void write(std::string_view piece);

  // The indentation: <img src="{L}/images/1ptrans.gif" width="{W}" height=1>
  void spacer(int16_t width);
  // The expander image of node n, which opens and closes its block.
  void expander(int16_t n);
  // <span ID="menu{n}" STYLE="DISPLAY: none"> and a line end.
  void block_start(int16_t n);
  // {nome}<br> and a line end.
  void caption(std::string_view nome);
  // The hidden field "ultimo" with the last node number.
  void last_number(int16_t last);
  // </font> and a line end.
  void font_end();

  // The fields of node n's input: name="{C}" value="{oid}" id="{C}{n}".
  std::string input_fields(int32_t oid, int16_t n) const;
  // The id of node n's input as a script string's content ({C}{n}).
  std::string script_id(int16_t n) const;

 private:
  // Link_local of the Application, escaped, read at the first node that needs it. Raises 1001
  // when the application never set it.
  const std::string& link_local();

  nexolum::host::HostObjects& host_;
  nexolum::host::Response& response_;
  std::string check_box_;  // HTML-escaped
  std::string check_box_script_;
  std::optional<std::string> link_local_;
};

}  // namespace quorvane
