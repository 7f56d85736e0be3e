// The tree-view script generator, created by pages as "Nexolum.treeview". A page calls one
// member per statement of the tree it builds; each member writes one or a few lines (each
// ending in CR LF) through the response of the page it was bound to by OnStartPage: the two
// includes of the tree-menu script library, its option variables, the root folder, folders and
// documents with their icons, and the call that draws the tree. Nothing is stored or checked
// besides the binding.
//
// Texts that end up inside the script's quoted strings (labels, markup, links, targets, icons,
// the icon folder) are escaped for a single-quoted script string, and the include folder for
// an unquoted attribute, so an apostrophe or a "</script>" in a caption cannot break the page;
// texts without such characters are written exactly as passed. Variable names (IDNode,
// FolderID, LevelUp) and option values are written as passed: they are script code.
//
// Every writing member raises 91 when the object is not bound (before OnStartPage, after
// OnEndPage); nothing is handled here, errors reach the page unchanged.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "nexolum/frame/dispatch.h"
#include "nexolum/host/page_binding.h"

namespace nexolum {

// Defaults of AddNode and AddFolder.
inline constexpr std::string_view kTreeDefaultTarget = "S";
inline constexpr std::string_view kTreeNoLink = "javascript:undefined";

// Members in interface order.
class treeview : public Dispatch, public host::PageEvents {
 public:
  void OnStartPage(const std::shared_ptr<host::ScriptingContext>& context) override = 0;
  void OnEndPage() override = 0;

  // Option lines: "USETEXTLINKS = " + vNewValue, and so on.
  virtual void pUSETEXTLINKS(std::string vNewValue) = 0;
  virtual void pSTARTALLOPEN(std::string vNewValue) = 0;
  virtual void pUSEFRAMES(std::string vNewValue) = 0;
  virtual void pUSEICONS(std::string vNewValue) = 0;
  virtual void pWRAPTEXT(std::string vNewValue) = 0;
  virtual void pPERSERVESTATE(std::string vNewValue) = 0;

  // IDNode = insDoc(LevelUp, gLnk('Target', 'Html+Label', 'Link')), then the line
  // IDNode.iconSrc = 'iconOpen' when iconOpen is not empty, then IDNode.iconSrcClosed likewise.
  virtual void AddNode(const std::string& IDNode, const std::string& LevelUp, const std::string& Label,
                       const std::string& Html, const std::string& Target, const std::string& Link,
                       const std::string& iconOpen, const std::string& iconClosed) = 0;
  // FolderID = insFld(LevelUp, gFld('Html+Label', 'Link')), then the icon lines as AddNode's.
  virtual void AddFolder(const std::string& FolderID, const std::string& LevelUp, const std::string& Label,
                         const std::string& Html, const std::string& Link, const std::string& iconOpen,
                         const std::string& iconClosed) = 0;
  // foldersTree = gFld('Label', 'Link'), then foldersTree.iconSrc = ICONPATH + 'iconOpen' and
  // foldersTree.iconSrcClosed = ICONPATH + 'iconClosed' for the icons that are not empty.
  virtual void StartRootFld(const std::string& Label, const std::string& Link, const std::string& iconOpen,
                            const std::string& iconClosed) = 0;
  // initializeDocument()
  virtual void initializeDocument() = 0;
  // <script src=Dir + ftiens4.js></script> and the same for ua.js; Dir ends with its slash.
  virtual void TreePath(const std::string& Dir) = 0;
  // ICONPATH = 'Dir'
  virtual void SetIconPath(const std::string& Dir) = 0;

  std::string_view class_name() const override { return "treeview"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using TreeviewRef = std::shared_ptr<treeview>;

// A new, unbound treeview (what creating "Nexolum.treeview" does).
TreeviewRef make_treeview();

}  // namespace nexolum
