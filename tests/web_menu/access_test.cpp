// Access rights: AcessoOpcao and AcessoTotalOpcao over one small world of users, groups, lists
// and options, case by case.
#include "menu_fixture.h"

namespace nexolum::testing {
namespace {

constexpr int32_t kUser = 50001;       // in groups kGroup1 and kGroup2
constexpr int32_t kPerson = 50100;     // linked to kUser
constexpr int32_t kStranger = 50200;   // neither a user nor linked to one
constexpr int32_t kOtherUser = 50300;  // in kGroup3
constexpr int32_t kBareUser = 50400;   // a usuario row without an item, in kGroup1
constexpr int32_t kGroup1 = 51001, kGroup2 = 51002, kGroup3 = 51003;
constexpr int32_t kGhostGroup = 51999;  // kUser is a member, but it is no item
constexpr int32_t kLA = 61001;          // list of option A
constexpr int32_t kLB = 61002;          // list of option B, contained in kLC
constexpr int32_t kLC = 61003;
// Options: A under the top level, B under A, C (no list) under B, D under a missing option,
// E without a parent.
constexpr int32_t kA = 10, kB = 11, kC = 12, kD = 13, kE = 14;

const std::string kNoOption = ", o Id enviado não tem nenhum registro de opção associado.";
// The answers are 16-bit integers and not booleans, so the expected Variants are built with that
// type.
const Variant kAllowed(int16_t{1});
const Variant kDenied(int16_t{0});
// The answer for an option that does not exist. It is returned as text in place of 1 or 0, not
// raised as an error, and names the operation that was called.
Variant missing(const std::string& operation) { return Variant("Erro na função " + operation + kNoOption); }

// Fills the database with everything but rights: no permissao row is written here, so each test
// starts from no entry at all and adds its own.
void make_world(const TestDatabase& db) {
  add_user(db, kUser);
  add_user(db, kOtherUser);
  // Written directly because add_user would create the item as well, and this user must have none.
  exec_sql(db, "INSERT INTO usuario (OID, SENHA) VALUES (" + std::to_string(kBareUser) + ", '')");
  link_person(db, kPerson, kUser);
  add_group(db, kGroup1, {kUser, kBareUser});
  add_group(db, kGroup2, {kUser});
  add_group(db, kGroup3, {kOtherUser});
  // The membership row alone, with the same role number that add_group uses; add_group would also
  // create the item this group must lack.
  exec_sql(db, "INSERT INTO agrupamento (OID, RPAPEL, RGRUPO, RITEM) VALUES (700001, 26735, " +
                   std::to_string(kGhostGroup) + ", " + std::to_string(kUser) + ")");
  add_list(db, kLA);
  add_list(db, kLC);
  add_list(db, kLB, kLC);
  add_options(db, {{kA, "A", "a", 7, 1, kLA}, {kB, "B", "b", kA, 1, kLB}, {kC, "C", "c", kB, 1, std::nullopt},
                   {kD, "D", "d", 99, 1, std::nullopt}});
  // OptionRow holds its parent as a plain number and cannot express Null, so option E is inserted
  // by hand.
  exec_sql(db, "INSERT INTO TX_Menu (id, Nome, rEscopo, rListadeObjetos) VALUES (14, 'E', NULL, " +
                   std::to_string(kLA) + ")");
}

// One permissao row. An empty acesso is stored as Null, which is not the same as having no row: it
// allows, and it still overrides the entries of the groups.
struct Right {
  int32_t holder;
  int32_t list;
  std::optional<int32_t> acesso;
};

// The two expected answers differ where the rest of the path matters: AcessoOpcao looks at the
// option's own list, AcessoTotalOpcao also at the containing lists and at the options above.
struct AccessCase {
  const char* name;
  std::vector<Right> rights;
  int32_t funcionario;
  int32_t option;
  Variant opcao;  // AcessoOpcao
  Variant total;  // AcessoTotalOpcao
};

// Lets googletest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const AccessCase& c) { return os << c.name; }

// The nearest entry decides: the user's own, then those of its groups, then the general one of
// holder 1; with none, a user is allowed, while someone who is no user is denied. In
// AllowedBelowADeniedOption, C has no list, so AcessoOpcao gives 1, but AcessoTotalOpcao climbs
// from C over B to A, whose list is denied to kGroup1, and gives 0.
std::vector<AccessCase> access_cases() {
  const auto N = std::nullopt;
  return {
      {"UserDenialOverridesItsGroup", {{kUser, kLA, 0}, {kGroup1, kLA, 1}}, kUser, kA, kDenied, kDenied},
      {"UserGrantOverridesItsGroup", {{kUser, kLA, 1}, {kGroup1, kLA, 0}}, kUser, kA, kAllowed, kAllowed},
      {"GroupDenialOverridesTheGeneralEntry", {{kGroup2, kLA, 0}, {1, kLA, 1}}, kUser, kA, kDenied, kDenied},
      {"GroupGrantOverridesTheGeneralEntry", {{kGroup2, kLA, 1}, {1, kLA, 0}}, kUser, kA, kAllowed, kAllowed},
      {"GeneralEntryDenial", {{1, kLA, 0}}, kUser, kA, kDenied, kDenied},
      {"NoRowAnywhereAllows", {}, kUser, kA, kAllowed, kAllowed},
      {"NullAccessAllows", {{kUser, kLA, N}, {kGroup1, kLA, 0}}, kUser, kA, kAllowed, kAllowed},
      {"AnyNonZeroAccessAllows", {{kUser, kLA, 5}, {1, kLA, 0}}, kUser, kA, kAllowed, kAllowed},
      {"RowsOfOtherHoldersDoNotCount", {{kOtherUser, kLA, 0}, {kGroup3, kLA, 0}, {kGhostGroup, kLA, 0}},
       kUser, kA, kAllowed, kAllowed},
      {"AUserThatIsNoItemIsJudgedByItsGroups", {{kBareUser, kLA, 1}, {kGroup1, kLA, 0}}, kBareUser, kA, kDenied,
       kDenied},
      {"APersonIsJudgedAsItsUser", {{kUser, kLA, 0}}, kPerson, kA, kDenied, kDenied},
      {"APersonsUserAllowed", {}, kPerson, kA, kAllowed, kAllowed},
      {"AStrangerIsDeniedEveryList", {}, kStranger, kA, kDenied, kDenied},
      {"AStrangerMayUseOptionsWithoutAList", {}, kStranger, kD, kAllowed, missing("AcessoTotalOpcao")},
      {"ZeroIsTreatedLikeAnyOtherOid", {}, 0, kA, kDenied, kDenied},
      {"AllowedBelowADeniedOption", {{kGroup1, kLA, 0}}, kUser, kC, kAllowed, kDenied},
      {"AllowedUpToTheTop", {{kUser, kLA, 1}, {kGroup1, kLB, 1}}, kUser, kC, kAllowed, kAllowed},
      {"TheContainingListDenied", {{kUser, kLC, 0}}, kUser, kB, kAllowed, kDenied},
      {"TheOwnListDeniedUnderAnAllowedContainer", {{kUser, kLC, 1}, {1, kLB, 0}}, kUser, kB, kDenied, kDenied},
      {"ContainersOfOptionsAboveCount", {{kGroup2, kLC, 0}}, kUser, kC, kAllowed, kDenied},
      {"AMissingParentIsAnswered", {}, kUser, kD, kAllowed, missing("AcessoTotalOpcao")},
      {"ANullParentEndsTheClimb", {}, kUser, kE, kAllowed, kAllowed},
      {"AMissingOptionIsAnswered", {}, kUser, 98, missing("AcessoOpcao"), missing("AcessoTotalOpcao")},
  };
}

class Access : public ::testing::TestWithParam<AccessCase> {};

TEST_P(Access, AnswersTheRight) {
  const AccessCase& c = GetParam();
  // Each case has a database of its own, so the rights of one case cannot change the answer of
  // another.
  TestDatabase db;
  make_world(db);
  for (const Right& r : c.rights) add_right(db, r.holder, r.list, r.acesso);
  on_menu_thread(db, [&](MenuPage& page) {
    const Variant opcao = page.menus->AcessoOpcao(c.funcionario, c.option);
    EXPECT_TRUE(opcao == c.opcao) << to_text(opcao);
    const Variant total = page.menus->AcessoTotalOpcao(c.funcionario, c.option);
    EXPECT_TRUE(total == c.total) << to_text(total);
    // Asking for a right must leave the response untouched, even when the answer is a message.
    EXPECT_EQ(page.output(), "");
  });
}

// The case name becomes part of the test name, so a new case needs a unique one made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Access, ::testing::ValuesIn(access_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Access, TheRightsSeenByTheMenuAreTheSameRules) {
  // The menu hides exactly the options that AcessoOpcao denies.
  TestDatabase db;
  make_world(db);
  add_right(db, kUser, kLB, 0);
  on_menu_thread(db, [&](MenuPage& page) {
    // Names the user whose rights the menu applies; it has to be set before the menu is built.
    page.menus->OIDFuncionario(kUser);
    page.menus->Montar_Menu(kA, 1);
    // B is the only option under A, so with B hidden nothing but the line end remains.
    EXPECT_EQ(page.output(), "\r\n");
    EXPECT_TRUE(page.menus->AcessoOpcao(kUser, kB) == kDenied);
  });
}

TEST(Access, Failures) {
  TestDatabase db;
  make_world(db);
  // A person whose user link is Null; an option above itself.
  exec_sql(db, "INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO, VALOR) VALUES (700002, 50500, 1121, NULL, '')");
  // Option 20 is its own parent, so climbing from it never reaches the top; the call must end in
  // an error instead of running on.
  add_options(db, {{20, "Laço", "x", 20, 1, std::nullopt}});
  on_menu_thread(db, [&](MenuPage& page) {
    ComError null_link = raised([&] { page.menus->AcessoOpcao(50500, kA); });
    EXPECT_EQ(null_link.number(), 94);
    EXPECT_EQ(null_link.source(), "Nexolum.Menu.AcessoOpcao");
    ComError loop = raised([&] { page.menus->AcessoTotalOpcao(kUser, 20); });
    EXPECT_EQ(loop.number(), 28);
    EXPECT_EQ(loop.source(), "Nexolum.Menu.AcessoTotalOpcao");
    // With the connection closed both calls fail at the database. Only the source is compared,
    // which must still name the operation called.
    page.conn->CloseConn();
    EXPECT_EQ(raised([&] { page.menus->AcessoOpcao(kUser, kA); }).source(), "Nexolum.Menu.AcessoOpcao");
    EXPECT_EQ(raised([&] { page.menus->AcessoTotalOpcao(kUser, kA); }).source(), "Nexolum.Menu.AcessoTotalOpcao");
  });
}

}  // namespace
}  // namespace nexolum::testing
