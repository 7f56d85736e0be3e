// The menu script: the worked example byte for byte, the layout rules case by case, and random
// menus of several levels with rights against the literal rendering of reference_menu.
#include <random>

#include "menu_fixture.h"
#include "nexolum/main/module.h"
#include "nexolum/web/menus_script.h"
#include "reference_menu.h"

namespace nexolum::testing {
namespace {

// The property lines that the appearance of set_example_look writes.
const std::string kExampleHeader =
    "[150,                          // menu_width\r\n"
    "10, // left_position\r\n"
    "60,                            // top_position\r\n"
    "\"#000000\",                         // font_color\r\n"
    "\"#FFFFFF\",                      // mouseover_font_color\r\n"
    "\"#D4D0C8\",                      // background_color\r\n"
    "\"#0A246A\",                       // mouseover_background_color\r\n"
    "\"#A0A0A0\",                        // border_color\r\n"
    "\"#A0A0A0\",                       // separator_color\r\n"
    "1,                             // top_is_permanent\r\n"
    "1,                             // top_is_horizontal\r\n"
    "0,                             // tree_is_horizontal\r\n"
    "1,                             // position_under\r\n"
    "0,                             // top_more_images_visible\r\n"
    "1,                             // tree_more_images_visible\r\n"
    "\"\",                        // evaluate_upon_tree_show\r\n"
    "\"\",                        // evaluate_upon_tree_hide\r\n"
    "0,                              // right_to_left\r\n"
    "0,                          // display_on_click\r\n"
    "1,                          // top_is_variable_width\r\n"
    "1,                              // tree_is_variable_width\r\n"
    "],                         // display_on_click\r\n";

// These values and kExampleHeader must change together, since the tests compare the whole output.
// The target is the one value that is not in the header: it goes into the HM_NovaPagina line
// before it.
void set_example_look(Menus& m) {
  m.MENU_TARGET("conteudo");
  m.MENU_width(150);
  m.MENU_left_position(10);
  m.MENU_top_position(60);
  m.MENU_font_color("#000000");
  m.MENU_mouseover_font_color("#FFFFFF");
  m.MENU_background_color("#D4D0C8");
  m.MENU_mouseover_background_color("#0A246A");
  m.MENU_border_color("#A0A0A0");
  m.MENU_separator_color("#A0A0A0");
  m.MENU_top_is_permanent(1);
  m.MENU_top_is_horizontal(1);
  m.MENU_tree_is_horizontal(0);
  m.MENU_position_under(1);
  m.MENU_top_more_images_visible(0);
  m.MENU_tree_more_images_visible(1);
  m.MENU_evaluate_upon_tree_show(Variant(""));
  m.MENU_evaluate_upon_tree_hide(Variant(""));
  m.MENU_right_to_left(Variant(int32_t{0}));
  m.MENU_display_on_click(Variant(int32_t{0}));
  m.MENU_top_is_variable_width("1");
  m.MENU_tree_is_variable_width("1");
}

constexpr int32_t kUser = 50001;
constexpr int32_t kDeniedList = 60001;

// Option 24 is hidden from kUser by the right of 0 on its list. It leaves its mark in HM_Array1_1:
// Produtos has no comma because the next item is hidden, and the hidden item still writes its line
// end, which is the empty line before the closing bracket.
TEST(MontarMenu, TheWorkedExampleByteForByte) {
  TestDatabase db;
  add_user(db, kUser);
  add_list(db, kDeniedList);
  add_right(db, kUser, kDeniedList, 0);
  add_options(db, {{20, "Cadastros", std::nullopt, 7, 1, std::nullopt},
                   {21, "Relatórios", "relatorios.asp", 7, 2, std::nullopt},
                   {22, "Clientes", "clientes.asp", 20, 1, std::nullopt},
                   {23, "Produtos", "produtos.asp", 20, 2, std::nullopt},
                   {24, "Usuários", "usuarios.asp", 20, 3, kDeniedList}});
  on_menu_thread(db, [&](MenuPage& page) {
    set_example_look(*page.menus);
    page.menus->OIDFuncionario(kUser);
    page.menus->Montar_Menu(7, 1);
    EXPECT_EQ(page.output(),
              "HM_NovaPagina=\"conteudo\";\r\n"
              "HM_Array1 = [\r\n" +
                  kExampleHeader +
                  "[\"&nbsp; Cadastros &nbsp;|\",\"\",1,0,1],\r\n"
                  "[\"&nbsp; Relatórios &nbsp;|\",\"relatorios.asp\",1,0,0]\r\n"
                  "]\r\n"
                  "\r\n"
                  "HM_Array1_1 = [\r\n"
                  "[],\r\n"
                  "[\"Clientes\",\"clientes.asp\",1,0,0],\r\n"
                  "[\"Produtos\",\"produtos.asp\",1,0,0]\r\n"
                  "\r\n"
                  "]\r\n"
                  "\r\n");
  });
}

// One layout rule: rows under 7 (and below), what OIDFuncionario sees, and the expected script
// with "{H}" for the first two header lines and the property lines, "{T}" for the top array.
struct LayoutCase {
  const char* name;
  std::vector<OptionRow> rows;
  int32_t funcionario;
  int16_t numero;
  std::string expected;
};

// GoogleTest prints the parameter of a failing case through this operator, so a failure shows the
// case name rather than the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

constexpr int32_t kL = kDeniedList;  // an option with this list is hidden from kUser
constexpr std::nullopt_t kNull = std::nullopt;

// The rows give id, caption, link, parent, order and list. The script is asked for under option 7,
// so the one row under 8 in NoRowsWritesNothing is never reached. In
// NumeroTwelveNamesTheArraysAfterIt, D is the fourth row but the third visible one, hence
// HM_Array12_3. In ChildrenAllHiddenKeepTheFlagAndTheirLineEnds, A keeps the flag 1 because hidden
// children count as children, but its submenu shrinks to two bare line ends.
std::vector<LayoutCase> layout_cases() {
  return {
      {"UserZeroSeesEverything",
       {{10, "A", "a", 7, 1, kL}, {11, "B", "b", 10, 1, kL}},
       0, 1,
       "{H}[\"&nbsp; A &nbsp;|\",\"a\",1,0,1]\r\n]\r\n\r\nHM_Array1_1 = [\r\n[],\r\n[\"B\",\"b\",1,0,0]\r\n]\r\n\r\n"},
      {"NothingVisibleWritesOnlyTheLineEnds", {{10, "A", "a", 7, 1, kL}, {11, "B", "b", 7, 2, kL}}, kUser, 1, "\r\n\r\n"},
      {"NoRowsWritesNothing", {{10, "A", "a", 8, 1, kNull}}, kUser, 1, ""},
      {"FirstRowsHiddenStartWithBareLineEnds",
       {{10, "A", "a", 7, 1, kL}, {11, "B", "b", 7, 2, kL}, {12, "C", "c", 7, 3, kNull}},
       kUser, 1, "\r\n\r\n{H}[\"&nbsp; C &nbsp;|\",\"c\",1,0,0]\r\n]\r\n\r\n"},
      {"HiddenBetweenVisibleLeavesALoneComma",
       {{10, "A", "a", 7, 1, kNull}, {11, "B", "b", 7, 2, kL}, {12, "C", "c", 7, 3, kNull}},
       kUser, 1,
       "{H}[\"&nbsp; A &nbsp;|\",\"a\",1,0,0]\r\n,\r\n[\"&nbsp; C &nbsp;|\",\"c\",1,0,0]\r\n]\r\n\r\n"},
      {"ChildrenAllHiddenKeepTheFlagAndTheirLineEnds",
       {{10, "A", kNull, 7, 1, kNull}, {11, "B", "b", 10, 1, kL}, {12, "C", "c", 10, 2, kL}},
       kUser, 1, "{H}[\"&nbsp; A &nbsp;|\",\"\",1,0,1]\r\n]\r\n\r\n\r\n\r\n"},
      {"NullLinkAndNullCaptionAreEmpty",
       {{10, kNull, kNull, 7, 1, kNull}, {11, kNull, kNull, 10, 1, kNull}},
       kUser, 1,
       "{H}[\"&nbsp;  &nbsp;|\",\"\",1,0,1]\r\n]\r\n\r\nHM_Array1_1 = [\r\n[],\r\n[\"\",\"\",1,0,0]\r\n]\r\n\r\n"},
      {"NumeroTwelveNamesTheArraysAfterIt",
       {{10, "A", "a", 7, 1, kNull},
        {11, "B", "b", 7, 2, kL},
        {12, "C", "c", 7, 3, kNull},
        {13, "D", "d", 7, 4, kNull},
        {14, "E", "e", 13, 1, kNull}},
       kUser, 12,
       "{H}[\"&nbsp; A &nbsp;|\",\"a\",1,0,0]\r\n,\r\n[\"&nbsp; C &nbsp;|\",\"c\",1,0,0],\r\n"
       "[\"&nbsp; D &nbsp;|\",\"d\",1,0,1]\r\n]\r\n\r\nHM_Array12_3 = [\r\n[],\r\n[\"E\",\"e\",1,0,0]\r\n]\r\n\r\n"},
      {"DepthFirstArrays",
       {{10, "A", kNull, 7, 1, kNull},
        {11, "B", kNull, 7, 2, kNull},
        {12, "A1", kNull, 10, 1, kNull},
        {13, "A1x", "x", 12, 1, kNull},
        {14, "B1", "y", 11, 1, kNull}},
       kUser, 1,
       "{H}[\"&nbsp; A &nbsp;|\",\"\",1,0,1],\r\n[\"&nbsp; B &nbsp;|\",\"\",1,0,1]\r\n]\r\n\r\n"
       "HM_Array1_1 = [\r\n[],\r\n[\"A1\",\"\",1,0,1]\r\n]\r\n\r\n"
       "HM_Array1_1_1 = [\r\n[],\r\n[\"A1x\",\"x\",1,0,0]\r\n]\r\n\r\n"
       "HM_Array1_2 = [\r\n[],\r\n[\"B1\",\"y\",1,0,0]\r\n]\r\n\r\n"},
      {"SiblingsByOrderThenIdNullOrdersFirst",
       {{10, "A", "a", 7, 2, kNull}, {11, "B", "b", 7, 1, kNull}, {12, "C", "c", 7, kNull, kNull},
        {13, "D", "d", 7, 1, kNull}},
       0, 1,
       "{H}[\"&nbsp; C &nbsp;|\",\"c\",1,0,0],\r\n[\"&nbsp; B &nbsp;|\",\"b\",1,0,0],\r\n"
       "[\"&nbsp; D &nbsp;|\",\"d\",1,0,0],\r\n[\"&nbsp; A &nbsp;|\",\"a\",1,0,0]\r\n]\r\n\r\n"},
      {"HiddenOptionsHideTheirSubtree",
       {{10, "A", kNull, 7, 1, kL}, {11, "B", "b", 10, 1, kNull}, {12, "C", "c", 7, 2, kNull}},
       kUser, 1, "\r\n{H}[\"&nbsp; C &nbsp;|\",\"c\",1,0,0]\r\n]\r\n\r\n"},
      {"QuotesAndLineBreaksInStoredTextsStayInsideTheirStrings",
       {{10, "Diga \"sim\"\r\nou não", "javascript:abrir(\\\"x\\\")", 7, 1, kNull}},
       kUser, 1, "{H}[\"&nbsp; Diga \\\"sim\\\"\\r\\nou não &nbsp;|\",\"javascript:abrir(\\\"x\\\")\",1,0,0]\r\n]\r\n\r\n"},
  };
}

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// Each case runs on a fresh database in which kUser is denied kDeniedList, so a row is hidden
// simply by giving it that list.
TEST_P(Layout, WritesTheScript) {
  const LayoutCase& c = GetParam();
  TestDatabase db;
  add_user(db, kUser);
  add_list(db, kDeniedList);
  add_right(db, kUser, kDeniedList, 0);
  add_options(db, c.rows);
  std::string expected = c.expected;
  const std::string array = "HM_Array" + std::to_string(c.numero);
  // A case without the mark expects no array at all, only line ends or nothing, and its text is
  // then compared as it stands. The array name is built from numero, so the same mark serves for
  // HM_Array1 and HM_Array12.
  if (size_t at = expected.find("{H}"); at != std::string::npos) {
    expected.replace(at, 3, "HM_NovaPagina=\"conteudo\";\r\n" + array + " = [\r\n" + kExampleHeader);
  }
  on_menu_thread(db, [&](MenuPage& page) {
    set_example_look(*page.menus);
    page.menus->OIDFuncionario(c.funcionario);
    page.menus->Montar_Menu(7, c.numero);
    EXPECT_EQ(page.output(), expected);
  });
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, Layout, ::testing::ValuesIn(layout_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A property line: the value, a comma, `spaces` blanks, the comment.
std::string line(const std::string& value, int spaces, const std::string& comment) {
  return value + "," + std::string(static_cast<size_t>(spaces), ' ') + "// " + comment + "\r\n";
}

// A new object writes 0 for numeric properties and quoted empty text for colours. The four
// variable properties at the end that were never set are written as nothing before the comma,
// without quotes. The brackets of the property list travel inside the first and last values, which
// is why line is given "[0" and "]".
TEST(MontarMenu, PropertiesOfANewObjectAndNegativeValues) {
  TestDatabase db;
  add_options(db, {{10, "A", "a", 7, 1, kNull}});
  on_menu_thread(db, [&](MenuPage& page) {
    // A separate object is made because the test needs one on which no property was ever set. It
    // shares the connection of the current module, and its script still lands in the output of
    // this page.
    auto fresh = make_menus({Module::current()->conn(), std::make_shared<host::HostObjects>(),
                             std::make_shared<std::string>()});
    fresh->Montar_Menu(7, 1);
    const std::string item = "[\"&nbsp; A &nbsp;|\",\"a\",1,0,0]\r\n]\r\n\r\n";
    EXPECT_EQ(page.output(),
              "HM_NovaPagina=\"\";\r\nHM_Array1 = [\r\n" + line("[0", 26, "menu_width") + line("0", 1, "left_position") +
                  line("0", 28, "top_position") + line("\"\"", 25, "font_color") +
                  line("\"\"", 22, "mouseover_font_color") + line("\"\"", 22, "background_color") +
                  line("\"\"", 23, "mouseover_background_color") + line("\"\"", 24, "border_color") +
                  line("\"\"", 23, "separator_color") + line("0", 29, "top_is_permanent") +
                  line("0", 29, "top_is_horizontal") + line("0", 29, "tree_is_horizontal") +
                  line("0", 29, "position_under") + line("0", 29, "top_more_images_visible") +
                  line("0", 29, "tree_more_images_visible") + line("\"\"", 24, "evaluate_upon_tree_show") +
                  line("\"\"", 24, "evaluate_upon_tree_hide") + line("", 30, "right_to_left") +
                  line("", 26, "display_on_click") + line("", 26, "top_is_variable_width") +
                  line("", 30, "tree_is_variable_width") + line("]", 25, "display_on_click") + item);
    // The output of a page only grows, so the length before the second call marks where its script
    // begins.
    const size_t before = page.output().size();
    // The second round covers signs and conversions: a Null is written like a value never set, 2.5
    // gets a decimal comma, the number -3 is put in quotes because of the property it belongs to,
    // and the text "true" is written without quotes.
    fresh->MENU_width(-5);
    fresh->MENU_position_under(-1);
    fresh->MENU_right_to_left(Variant::null());
    fresh->MENU_display_on_click(Variant(2.5));
    fresh->MENU_evaluate_upon_tree_show(Variant(int16_t{-3}));
    fresh->MENU_top_is_variable_width("true");
    fresh->Montar_Menu(7, 1);
    const std::string second = page.output().substr(before);
    // The leading line end ties a match to the start of a line. Without it the empty right_to_left
    // value would also be found as the tail of a line that has a value, such as "0," followed by
    // the same blanks and comment. The width needs no such anchor because its bracket already
    // marks the start.
    for (const std::string& expected :
         {line("[-5", 26, "menu_width"), "\r\n" + line("-1", 29, "position_under"),
          "\r\n" + line("\"-3\"", 24, "evaluate_upon_tree_show"), "\r\n" + line("", 30, "right_to_left"),
          "\r\n" + line("2,5", 26, "display_on_click"), "\r\n" + line("true", 26, "top_is_variable_width")}) {
      EXPECT_NE(second.find(expected), std::string::npos) << expected;
    }
  });
}

// Nothing carries over from one call to the next: the second script repeats the target line and
// the full property list, takes its own number and holds only the option under 8.
TEST(MontarMenu, EachCallWritesItsOwnScript) {
  TestDatabase db;
  add_options(db, {{10, "A", "a", 7, 1, kNull}, {11, "B", "b", 8, 1, kNull}});
  on_menu_thread(db, [&](MenuPage& page) {
    set_example_look(*page.menus);
    page.menus->Montar_Menu(7, 1);
    page.menus->Montar_Menu(8, 2);
    EXPECT_EQ(page.output(), "HM_NovaPagina=\"conteudo\";\r\nHM_Array1 = [\r\n" + kExampleHeader +
                                 "[\"&nbsp; A &nbsp;|\",\"a\",1,0,0]\r\n]\r\n\r\n"
                                 "HM_NovaPagina=\"conteudo\";\r\nHM_Array2 = [\r\n" +
                                 kExampleHeader + "[\"&nbsp; B &nbsp;|\",\"b\",1,0,0]\r\n]\r\n\r\n");
  });
}

// The steps share one page, so their order matters: the property that cannot be converted is reset
// before the next step, and the connection is closed last because no later call on this page could
// read the options.
TEST(MontarMenu, Failures) {
  TestDatabase db;
  add_options(db, {{10, "A", "a", 7, 1, kNull}, {11, "Laço", "b", 11, 1, kNull}});
  on_menu_thread(db, [&](MenuPage& page) {
    // An option that is its own parent: its menu nests without end and is refused.
    ComError loop = raised([&] { page.menus->Montar_Menu(11, 1); });
    EXPECT_EQ(loop.number(), 28);
    EXPECT_EQ(loop.source(), "Nexolum.Menu.Montar_Menu");
    EXPECT_EQ(loop.description(), "Out of stack space");
    // A variant property that has no text form.
    page.menus->MENU_right_to_left(Variant(Array{Variant(1)}));
    EXPECT_EQ(raised([&] { page.menus->Montar_Menu(7, 1); }).number(), 13);
    // Emptying the property again leaves the closed connection as the only cause for the next
    // error.
    page.menus->MENU_right_to_left(Variant());
    // A closed connection: the database interface's error, with the menu's source.
    page.conn->CloseConn();
    ComError closed = raised([&] { page.menus->Montar_Menu(7, 1); });
    EXPECT_EQ(closed.number(), 3709);
    EXPECT_EQ(closed.source(), "Nexolum.Menu.Montar_Menu");
  });
  // Outside any request there is no response to write to.
  on_menu_thread(db, [&](MenuPage& page) {
    // The scope takes the request away until the end of this block, so the call has to fail on the
    // missing response although the database is open.
    host::ContextScope outside(nullptr);
    ComError e = raised([&] { page.menus->Montar_Menu(7, 1); });
    EXPECT_EQ(e.number(), 91);
    EXPECT_EQ(e.source(), "Nexolum.Menu.Montar_Menu");
  });
}

// Random menus of up to four levels, with rights on their lists given to the user, to one of
// its groups and to the general entry, and rows of other holders beside them.
class RandomMenus : public ::testing::TestWithParam<int> {};

// Database and model are filled side by side with the same facts, then the library's script is
// compared with the one the model gives. A fact added to only one of them would show up as a false
// difference.
TEST_P(RandomMenus, MatchTheLiteralRendering) {
  // The engine's number sequence is fixed by the standard, and the draws use plain remainders
  // instead of library distributions, whose results may differ between implementations. A failing
  // seed therefore gives the same menu everywhere.
  std::mt19937 rng(static_cast<unsigned>(GetParam()));
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  TestDatabase db;
  RightsModel model;
  // Entry 1 has to be an item, because RightsModel::right skips holders that are not items and
  // would otherwise ignore the rights given to it.
  model.items = {1};
  // Each number takes another path through the rights: kPerson is resolved to kUser by its link,
  // kStranger is neither user nor linked and sees only options without a list, kOther shares the
  // groups and has rights of its own, and kLonely has neither groups nor rights and depends on
  // entry 1.
  constexpr int32_t kPerson = 50100, kStranger = 50200, kOther = 50300, kLonely = 50400;
  const std::vector<int32_t> groups = {51001, 51002, 51003};
  for (int32_t u : {kUser, kOther, kLonely}) {
    add_user(db, u);
    model.users.insert(u);
    model.items.insert(u);
  }
  link_person(db, kPerson, kUser);
  model.person_user[kPerson] = kUser;
  for (int32_t g : groups) {
    add_group(db, g, {kUser, kOther});
    model.items.insert(g);
    model.groups_of[kUser].push_back(g);
    model.groups_of[kOther].push_back(g);
  }
  std::vector<int32_t> lists;
  for (int32_t l = 61001; l <= 61012; ++l) {
    add_list(db, l);
    lists.push_back(l);
    // Draws 0 for denied, 1 for granted and 2 for a row with a Null Acesso, which the model counts
    // as granted. That differs from giving no row, because a Null row of the user still hides a 0
    // of its group.
    auto give = [&](int32_t holder) {
      const int pick = static_cast<int>(rng() % 3);
      const std::optional<int32_t> acesso = pick == 2 ? std::nullopt : std::optional<int32_t>(pick);
      add_right(db, holder, l, acesso);
      model.permissao[{holder, l}] = acesso;
    };
    // The draws are independent, so several holders may have a row on the same list and the
    // precedence among them is tested. At most one group gets a row per list, so the order among
    // groups never decides.
    if (chance(40)) give(kUser);
    if (chance(40)) give(groups[rng() % groups.size()]);
    if (chance(40)) give(1);
    if (chance(30)) give(kOther);
  }
  std::vector<OptionRow> rows;
  // Each entry pairs an option with its depth, starting at the root 7 with depth 0. Only options
  // already created can be drawn as parents, so these rows cannot form a loop.
  std::vector<std::pair<int32_t, int>> parents = {{7, 0}};
  int32_t next_id = 100;
  const int count = 20 + static_cast<int>(rng() % 40);
  for (int i = 0; i < count; ++i) {
    const auto [parent, level] = parents[rng() % parents.size()];
    // Captions and links hold no quotes, backslashes or line breaks, because the reference copies
    // texts unescaped while the library escapes them. The members of a braced list are evaluated
    // from left to right, which keeps the order of the random draws fixed. Orders run from 0 to 5
    // or are Null, so ties that only the id settles are common.
    OptionRow r{next_id++, "Opção " + std::to_string(i), chance(20) ? std::nullopt : std::optional<std::string>("p" + std::to_string(i) + ".asp"),
                parent, chance(10) ? std::nullopt : std::optional<int32_t>(static_cast<int32_t>(rng() % 6)),
                chance(50) ? std::optional<int32_t>(lists[rng() % lists.size()]) : std::nullopt};
    rows.push_back(r);
    // An option created under a parent of depth 3 is not offered as a parent, which ends the tree
    // at four levels below 7.
    if (level < 3) parents.emplace_back(r.id, level + 1);
  }
  // Options that no menu reaches: below a missing option, and two that are each other's parent.
  rows.push_back({next_id, "Órfã", "o.asp", 99, 1, std::nullopt});
  rows.push_back({next_id + 1, "Laço 1", "l.asp", next_id + 2, 1, std::nullopt});
  rows.push_back({next_id + 2, "Laço 2", "l.asp", next_id + 1, 1, std::nullopt});
  add_options(db, rows);
  // This row is missing from the rows given to the reference, so the comparison holds only if the
  // library ignores an option with a Null parent.
  exec_sql(db, "INSERT INTO TX_Menu (id, Nome, rEscopo, Ordem) VALUES (" + std::to_string(next_id + 3) + ", 'Sem pai', NULL, 1)");
  on_menu_thread(db, [&](MenuPage& page) {
    set_example_look(*page.menus);
    // The whole menu, and the menu below the first option (read in other ways).
    for (int32_t root : {7, rows.front().id}) {
      for (int32_t who : {kUser, kPerson, kStranger, kOther, kLonely, 0}) {
        const size_t before = page.output().size();
        page.menus->OIDFuncionario(who);
        page.menus->Montar_Menu(root, 3);
        // Only the text added by this call is compared. The array number 3 and the target repeat
        // for every pair, so a difference points to the rows or the rights.
        EXPECT_EQ(page.output().substr(before), reference_menu(rows, model, who, root, 3, "conteudo", kExampleHeader))
            << "for " << who << " under " << root;
      }
    }
  });
}

// The upper end of Range is excluded: seeds 1 to 30.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomMenus, ::testing::Range(1, 31));

// The text as the row holds it, and what must stand between the double quotes of the script.
struct BodyCase {
  const char* stored;
  const char* written;
};

class ScriptStringBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ScriptStringBody, KeepsTheTextInsideItsString) {
  EXPECT_EQ(menu::script_string_body(GetParam().stored), GetParam().written);
}

// A quote is escaped only if the backslashes before it do not already do so: after one backslash
// it stays, after two it gets its own. A single backslash at the end is doubled, because it would
// otherwise escape the closing quote. The two Unicode separators count as line ends in older
// JavaScript, and a closing script tag in any case would end the script block in the page, while
// other closing tags stay as stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptStringBody,
    ::testing::Values(BodyCase{"Relatórios &nbsp;<b>x</b>", "Relatórios &nbsp;<b>x</b>"},
                      BodyCase{"", ""}, BodyCase{"it's", "it's"},
                      BodyCase{"a\"b", "a\\\"b"}, BodyCase{"\"", "\\\""},
                      BodyCase{"a\\\"b", "a\\\"b"},             // already escaped: as stored
                      BodyCase{"a\\\\\"b", "a\\\\\\\"b"},       // an escaped backslash, then a quote
                      BodyCase{"c:\\temp\\novo", "c:\\temp\\novo"},
                      BodyCase{"fim\\", "fim\\\\"},
                      BodyCase{"um\r\ndois\nfim", "um\\r\\ndois\\nfim"},
                      BodyCase{"a\\\r\nb", "a\\\r\nb"},         // a line continuation stays one
                      BodyCase{"a\u2028b\u2029", "a\\u2028b\\u2029"},
                      BodyCase{"x</SCRIPT>y</b>", "x<\\/SCRIPT>y</b>"},
                      BodyCase{"\\</script>", "\\<\\/script>"}));

}  // namespace
}  // namespace nexolum::testing
