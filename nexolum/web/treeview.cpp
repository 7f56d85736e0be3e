/*
 * Turns the calls a page makes into lines of script text and sends them straight to that page's
 * response. The writing members all end in write_line, and the page binding is the only state, so
 * the order of calls is the order of statements in the page. A folder's variable must therefore be
 * written before a node or folder names it as LevelUp, and initializeDocument belongs after
 * everything it is to draw.
 */
#include "nexolum/web/treeview.h"

#include "nexolum/frame/factory.h"

namespace nexolum {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kRoot = "foldersTree";

class TreeviewObject final : public treeview {
 public:
  void OnStartPage(const std::shared_ptr<host::ScriptingContext>& context) override { page_.bind(context); }
  void OnEndPage() override { page_.release(); }

  void pUSETEXTLINKS(std::string vNewValue) override { option("USETEXTLINKS", vNewValue); }
  void pSTARTALLOPEN(std::string vNewValue) override { option("STARTALLOPEN", vNewValue); }
  void pUSEFRAMES(std::string vNewValue) override { option("USEFRAMES", vNewValue); }
  void pUSEICONS(std::string vNewValue) override { option("USEICONS", vNewValue); }
  void pWRAPTEXT(std::string vNewValue) override { option("WRAPTEXT", vNewValue); }
  void pPERSERVESTATE(std::string vNewValue) override { option("PERSERVESTATE", vNewValue); }

  void AddNode(const std::string& IDNode, const std::string& LevelUp, const std::string& Label,
               const std::string& Html, const std::string& Target, const std::string& Link,
               const std::string& iconOpen, const std::string& iconClosed) override {
    write_line(IDNode + " = insDoc(" + LevelUp + ", gLnk('" + Target + "', '" + description(Html, Label) +
               "', '" + Link + "'))");
    // These lines set properties on the variable IDNode, so they must follow the statement that
    // assigns it.
    icon_lines(IDNode, "", iconOpen, iconClosed);
  }

  void AddFolder(const std::string& FolderID, const std::string& LevelUp, const std::string& Label,
                 const std::string& Html, const std::string& Link, const std::string& iconOpen,
                 const std::string& iconClosed) override {
    write_line(FolderID + " = insFld(" + LevelUp + ", gFld('" + description(Html, Label) + "', '" +
               Link + "'))");
    icon_lines(FolderID, "", iconOpen, iconClosed);
  }

  void StartRootFld(const std::string& Label, const std::string& Link, const std::string& iconOpen,
                    const std::string& iconClosed) override {
    // The root has no parent, hence no insFld. Pages pass foldersTree as LevelUp to hang items on
    // it. With an icon given, the script reads ICONPATH here, so SetIconPath must have been called
    // before.
    write_line(std::string(kRoot) + " = gFld('" + Label + "', '" + Link + "')");
    // The root's icons are relative to the icon folder.
    icon_lines(std::string(kRoot), "ICONPATH + ", iconOpen, iconClosed);
  }

  void initializeDocument() override { write_line("initializeDocument()"); }

  void TreePath(const std::string& Dir) override {
    // These are whole script elements, not bare statements like the other members' lines, so they
    // belong outside the page's own script block. Dir "/js/" gives /js/ftiens4.js.
    write_line("<script src=" + Dir + "ftiens4.js></script>");
    write_line("<script src=" + Dir + "ua.js></script>");
  }

  void SetIconPath(const std::string& Dir) override { write_line("ICONPATH = '" + Dir + "'"); }

 private:
  void write_line(const std::string& line) {
    host::Response& response = page_.response();
    response.Write(line + std::string(kLineEnd));
  }

  // The value goes in without quotes: "1" gives USEICONS = 1, a number to the script, and a string
  // value must bring its own quotes.
  void option(std::string_view name, const std::string& value) { write_line(std::string(name) + " = " + value); }

  // The quoted description of a folder or document: the markup directly in front of the label.
  // Values go in exactly as the page passes them: the page escapes what its script needs.
  static std::string description(const std::string& Html, const std::string& Label) {
    return Html + Label;
  }

  // NAME.iconSrc = PREFIX'open' and NAME.iconSrcClosed = PREFIX'closed', each only for an icon
  // that is not empty (a single blank counts as an icon).
  void icon_lines(const std::string& name, std::string_view prefix, const std::string& open, const std::string& closed) {
    // For the root with open "a.gif" and an empty closed, only foldersTree.iconSrc = ICONPATH +
    // 'a.gif' is written.
    if (!open.empty()) write_line(name + ".iconSrc = " + std::string(prefix) + "'" + open + "'");
    if (!closed.empty()) write_line(name + ".iconSrcClosed = " + std::string(prefix) + "'" + closed + "'");
  }

  host::PageBinding page_;
};

const ClassRegistration kRegistration("Nexolum.treeview", [] { return ObjectRef(make_treeview()); });

}  // namespace

TreeviewRef make_treeview() { return std::make_shared<TreeviewObject>(); }

}  // namespace nexolum
