// The tree-view script generator: the worked page byte for byte through the C++ interface, the
// binding to a page, and captions that would break the generated script.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "nexolum/frame/factory.h"
#include "nexolum/host/inprocess.h"
#include "nexolum/web/treeview.h"

namespace nexolum {
namespace {

using nexolum::testing::error_number;

// Binds a tree to a fresh in-process request for each test, so what one test writes is not seen by
// another.
class TreePage : public ::testing::Test {
 protected:
  TreePage() { tree_->OnStartPage(request_); }

  // Returns everything since the start of the test, so expectations must include the output of
  // earlier calls.
  std::string written() const { return request_->response()->text(); }

  std::shared_ptr<host::InProcessRequestContext> request_ = host::make_request();
  TreeviewRef tree_ = std::dynamic_pointer_cast<treeview>(CreateObject("Nexolum.treeview"));
};

// Output follows the order of the calls, which matters to the script: ICONPATH is set before the
// root uses it, and aux1 exists before doc1 is put in it. The empty icon arguments of AddFolder
// and AddNode leave out the iconSrc lines that StartRootFld gets for its two icons.
TEST_F(TreePage, TheWorkedPage) {
  ASSERT_TRUE(tree_);
  tree_->TreePath("/scripts/");
  tree_->pUSETEXTLINKS("1");
  tree_->pSTARTALLOPEN("0");
  tree_->pUSEFRAMES("0");
  tree_->pUSEICONS("1");
  tree_->pWRAPTEXT("1");
  tree_->pPERSERVESTATE("1");
  tree_->SetIconPath("/imagens/");
  tree_->StartRootFld("Empresas", "", "aberta.gif", "fechada.gif");
  tree_->AddFolder("aux1", "foldersTree", "Clientes", "", "javascript:undefined", "", "");
  tree_->AddNode("doc1", "aux1", "Loja Centro", "", "R", "cliente.asp?id=10", "", "");
  tree_->initializeDocument();
  EXPECT_EQ(written(),
            "<script src=/scripts/ftiens4.js></script>\r\n"
            "<script src=/scripts/ua.js></script>\r\n"
            "USETEXTLINKS = 1\r\n"
            "STARTALLOPEN = 0\r\n"
            "USEFRAMES = 0\r\n"
            "USEICONS = 1\r\n"
            "WRAPTEXT = 1\r\n"
            "PERSERVESTATE = 1\r\n"
            "ICONPATH = '/imagens/'\r\n"
            "foldersTree = gFld('Empresas', '')\r\n"
            "foldersTree.iconSrc = ICONPATH + 'aberta.gif'\r\n"
            "foldersTree.iconSrcClosed = ICONPATH + 'fechada.gif'\r\n"
            "aux1 = insFld(foldersTree, gFld('Clientes', 'javascript:undefined'))\r\n"
            "doc1 = insDoc(aux1, gLnk('R', 'Loja Centro', 'cliente.asp?id=10'))\r\n"
            "initializeDocument()\r\n");
}

// Values are the page's own: written exactly as passed, so a page that escapes its texts for the
// script gets exactly its escaped text, and an unescaped apostrophe is the page's to escape.
TEST_F(TreePage, ValuesAreWrittenExactlyAsPassed) {
  // The fourth argument, the image markup, is written directly before the caption within the same
  // quotes. The caption already holds a backslash before its apostrophe and keeps just that one,
  // while the apostrophes in the link come out bare.
  tree_->AddNode("d", "f", "O\\'Brien", "<img src=\"a.gif\">", "_top", "javascript:abrir('x')", "a.gif",
                 "b.gif");
  EXPECT_EQ(written(),
            "d = insDoc(f, gLnk('_top', '<img src=\"a.gif\">O\\'Brien', 'javascript:abrir('x')'))\r\n"
            "d.iconSrc = 'a.gif'\r\n"
            "d.iconSrcClosed = 'b.gif'\r\n");
  tree_->TreePath("/my scripts/");
  // Cuts off the AddNode lines from before, which contain no "<script", so that just the two tags
  // of TreePath are compared.
  EXPECT_EQ(written().substr(written().find("<script")),
            "<script src=/my scripts/ftiens4.js></script>\r\n"
            "<script src=/my scripts/ua.js></script>\r\n");
}

TEST_F(TreePage, OptionsAreWriteOnlyPropertiesThatMayBeCalled) {
  tree_->let("pUSEICONS", 1);
  // The lower-case name still reaches pWRAPTEXT, so lookup by name ignores case. The leading p
  // does count: PERSERVESTATE without it is an unknown member and gives 438.
  tree_->call("pwraptext", {Variant(0)});
  EXPECT_EQ(error_number([&] { tree_->let("PERSERVESTATE", 1); }), 438);
  EXPECT_EQ(written(), "USEICONS = 1\r\nWRAPTEXT = 0\r\n");
}

// The same call is made before, during and after the binding. The refused bindings differ in their
// error: an empty object gives 91, an object that is no page 13, and a missing argument 449.
TEST(Treeview, WritesOnlyWhileBoundToAPage) {
  auto request = host::make_request();
  ObjectRef tree = CreateObject("nexolum.TREEVIEW");
  EXPECT_EQ(tree->class_name(), "treeview");
  EXPECT_EQ(error_number([&] { tree->call("initializeDocument"); }), 91);
  EXPECT_EQ(error_number([&] { tree->call("OnStartPage", {Variant::nothing()}); }), 91);
  EXPECT_EQ(error_number([&] { tree->call("OnStartPage", {Variant(tree)}); }), 13);
  EXPECT_EQ(error_number([&] { tree->call("OnStartPage"); }), 449);
  tree->call("OnStartPage", {Variant(request)});
  tree->call("initializeDocument");
  tree->call("OnEndPage");
  EXPECT_EQ(error_number([&] { tree->call("initializeDocument"); }), 91);
  // One line for three calls shows that the two refused ones wrote nothing.
  EXPECT_EQ(request->response()->text(), "initializeDocument()\r\n");
}

}  // namespace
}  // namespace nexolum
