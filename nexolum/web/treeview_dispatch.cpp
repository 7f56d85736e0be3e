// Calls of treeview members by name, with the defaults of the optional arguments. The option
// members are write-only properties (tree.pUSEICONS = 1) and may be called as methods too.
#include "nexolum/web/treeview.h"

namespace nexolum {
namespace {

using Option = void (treeview::*)(std::string);

// The member pointer is a template argument, so the two lambdas capture nothing and each option
// gets its own pair. The name is registered twice, once as a method and once for assignment.
template <Option member>
void add_option(MemberTable<treeview>& t, std::string_view name) {
  t.method(name, [](treeview& self, ArgList& a) {
    (self.*member)(a.text(0));
    return Variant();
  }, 1);
  // An assigned value is converted to text first, so tree.pUSEICONS = 1 reaches the member as "1".
  t.let(name, [](treeview& self, ArgList& a) {
    (self.*member)(to_text(a.value()));
    return Variant();
  });
}

}  // namespace

// The table is built once, on the first call, and shared by all treeview objects; it holds no
// object, which is why each entry receives self.
Variant treeview::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<treeview> table = [] {
    MemberTable<treeview> t("Nexolum.treeview.");
    host::add_page_events(t);
    add_option<&treeview::pUSETEXTLINKS>(t, "pUSETEXTLINKS");
    add_option<&treeview::pSTARTALLOPEN>(t, "pSTARTALLOPEN");
    add_option<&treeview::pUSEFRAMES>(t, "pUSEFRAMES");
    add_option<&treeview::pUSEICONS>(t, "pUSEICONS");
    add_option<&treeview::pWRAPTEXT>(t, "pWRAPTEXT");
    add_option<&treeview::pPERSERVESTATE>(t, "pPERSERVESTATE");
    // Arguments are read into locals because C++ leaves the evaluation order of call arguments
    // open. This way they convert from left to right, the first bad one decides the error, and
    // nothing is written before all have converted. Three arguments "n1", "foldersTree", "Docs"
    // give n1 = insDoc(foldersTree, gLnk('S', 'Docs', 'javascript:undefined')) and no icon lines.
    t.method("AddNode", [](treeview& self, ArgList& a) {
      const std::string id = a.text(0);
      const std::string parent = a.text(1);
      const std::string label = a.text(2);
      const std::string html = a.text_or(3, "");
      const std::string target = a.text_or(4, kTreeDefaultTarget);
      const std::string link = a.text_or(5, kTreeNoLink);
      const std::string open = a.text_or(6, "");
      self.AddNode(id, parent, label, html, target, link, open, a.text_or(7, ""));
      return Variant();
    }, 8);
    // A folder takes no target, so the link and icons sit one position earlier than in AddNode.
    t.method("AddFolder", [](treeview& self, ArgList& a) {
      const std::string id = a.text(0);
      const std::string parent = a.text(1);
      const std::string label = a.text(2);
      const std::string html = a.text_or(3, "");
      const std::string link = a.text_or(4, kTreeNoLink);
      const std::string open = a.text_or(5, "");
      self.AddFolder(id, parent, label, html, link, open, a.text_or(6, ""));
      return Variant();
    }, 7);
    // Every argument is optional, and an omitted link stays empty here instead of becoming
    // kTreeNoLink.
    t.method("StartRootFld", [](treeview& self, ArgList& a) {
      const std::string label = a.text_or(0, "");
      const std::string link = a.text_or(1, "");
      const std::string open = a.text_or(2, "");
      self.StartRootFld(label, link, open, a.text_or(3, ""));
      return Variant();
    }, 4);
    t.method("initializeDocument", [](treeview& self, ArgList&) {
      self.initializeDocument();
      return Variant();
    }, 0);
    t.method("TreePath", [](treeview& self, ArgList& a) {
      self.TreePath(a.text_or(0, ""));
      return Variant();
    }, 1);
    t.method("SetIconPath", [](treeview& self, ArgList& a) {
      self.SetIconPath(a.text_or(0, ""));
      return Variant();
    }, 1);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum
