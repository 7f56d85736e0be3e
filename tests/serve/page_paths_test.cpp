/*
 * Checks how a request path becomes a page file and which addresses a redirect may use. The
 * fixture builds a small folder of pages with a file just outside it, and find_page is asked for
 * paths that exist, are missing or are malformed. Refused is for paths that break the rules
 * whether or not a file is there; NotFound is for well-formed paths without a page. The local_url
 * test needs no files.
 */
#include "page_paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fixtures.h"
#include "js_host_objects.h"

namespace quorvane::serve {
namespace {

class PagePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    pages_ = dir_.path() / "pages";
    std::filesystem::create_directories(pages_ / "sub");
    std::ofstream(pages_ / "index.js") << "";
    std::ofstream(pages_ / "my-page_2.js") << "";
    std::ofstream(pages_ / "sub" / "inner.js") << "";
    std::ofstream(dir_.path() / "secret.js") << "";
    // The target exists and ends in .js, so only resolving the link shows that it lies outside
    // pages_.
    std::filesystem::create_symlink(dir_.path() / "secret.js", pages_ / "leak.js");
    // A directory with a page's name: "/folder" leads to it, yet it must count as NotFound because
    // it is not a file.
    std::filesystem::create_directories(pages_ / "folder.js");
  }
  nexolum::testing::TempDir dir_;
  std::filesystem::path pages_;
};

TEST_F(PagePaths, NamesPagesAndRefusesEverythingElse) {
  struct Case {
    const char* path;
    PageLookup result;
  };
  const Case cases[] = {
      {"/", PageLookup::Found},
      {"/index", PageLookup::Found},
      {"/my-page_2", PageLookup::Found},
      {"/sub/inner", PageLookup::Found},
      {"/missing", PageLookup::NotFound},
      {"/sub/missing", PageLookup::NotFound},
      {"/folder", PageLookup::NotFound},
      {"/index.js", PageLookup::Refused},
      {"/../secret", PageLookup::Refused},
      {"/sub/../index", PageLookup::Refused},
      {"/..", PageLookup::Refused},
      {"/./index", PageLookup::Refused},
      {"//index", PageLookup::Refused},
      {"/index/", PageLookup::Refused},
      {"/sub//inner", PageLookup::Refused},
      {"/a b", PageLookup::Refused},
      {"/a\\b", PageLookup::Refused},
      {"/index%00", PageLookup::Refused},
      {"index", PageLookup::Refused},
      {"", PageLookup::Refused},
      {"/leak", PageLookup::Refused},  // a link that leads out of the folder
  };
  for (const Case& c : cases) {
    const PageFile page = find_page(pages_, c.path);
    EXPECT_EQ(page.result, c.result) << c.path;
    if (page.result == PageLookup::Found) {
      EXPECT_EQ(page.file.extension(), ".js") << c.path;
    }
  }
  // find_page returns the resolved path, so the expected one is resolved too; the temporary folder
  // may itself lie behind a link.
  EXPECT_EQ(find_page(pages_, "/").file, std::filesystem::canonical(pages_ / "index.js"));
}

TEST(LocalUrl, KeepsRedirectsOnThisSite) {
  struct Case {
    const char* url;
    bool local;
  };
  // A colon makes a scheme only before the first slash, so "a/b:c" is local and
  // "javascript:alert(1)" is not. A line break is refused because it would end the Location header
  // and begin another.
  for (const Case& c : {Case{"/", true}, Case{"/session?x=1", true}, Case{"session", true}, Case{"a/b:c", true},
                        Case{"?x=1", true}, Case{"//evil.example/", false}, Case{"http://evil.example/", false},
                        Case{"javascript:alert(1)", false}, Case{"/\\evil.example", false}, Case{"/a\r\nSet-Cookie: x", false},
                        Case{"", false}}) {
    EXPECT_EQ(local_url(c.url), c.local) << c.url;
  }
}

}  // namespace
}  // namespace quorvane::serve
