// The option store: Ordena_Opcoes case by case, creating, changing and deleting options, the
// refusals and bad input, and random sequences of all of them held against a model of the
// numbering (each parent's options as an ordered list).
#include <algorithm>
#include <map>
#include <random>

#include "menu_fixture.h"
#include "nexolum/main/module.h"

namespace nexolum::testing {
namespace {

// Ordena_Opcoes answers with this number on success and with a text on refusal, so comparing with
// it tells the two apart.
const Variant kOne(int16_t{1});
const std::string kOrdemInvalida = "O número de ordem não pode ser menor ou igual a 0!";

// The options under `parent` as "id:Ordem" in order of Ordem then id ("id:NULL" first).
std::string siblings(const TestDatabase& db, int32_t parent) {
  // The inner query fixes the order before group_concat joins the rows. Over no rows group_concat
  // gives NULL, and the outer COALESCE turns that into the empty text that
  // NumberingModel::expected gives for a parent without options.
  return query_text(db, "SELECT COALESCE(group_concat(id || ':' || COALESCE(Ordem, 'NULL'), ' '), '') FROM "
                        "(SELECT id, Ordem FROM TX_Menu WHERE rEscopo = " + std::to_string(parent) +
                            " ORDER BY Ordem, id)");
}

std::string whole_table(const TestDatabase& db) {
  // quote writes NULL as a bare word and an empty text as two apostrophes, so a change from one to
  // the other also shows. Sorting by id makes two readings of an unchanged table equal.
  return query_text(db, "SELECT group_concat(quote(id) || quote(Nome) || quote(Link) || quote(rEscopo) || "
                        "quote(rListadeObjetos) || quote(Ordem), ' ') FROM (SELECT * FROM TX_Menu ORDER BY id)");
}

// A1 B2 C3 D4 under option 7, with ids 10 to 13.
void add_abcd(const TestDatabase& db) {
  add_options(db, {{10, "A", "a", 7, 1, std::nullopt}, {11, "B", "b", 7, 2, std::nullopt},
                   {12, "C", "c", 7, 3, std::nullopt}, {13, "D", "d", 7, 4, std::nullopt}});
}

// The call's arguments id, ordem and excluir, then the results: placed is the value ordem holds
// after the call, and after is the numbering under option 7 in the format of siblings.
struct MoveCase {
  int32_t id;
  int16_t ordem;
  bool excluir;
  int16_t placed;
  const char* after;
};

std::ostream& operator<<(std::ostream& os, const MoveCase& c) {
  return os << c.id << " to " << c.ordem << (c.excluir ? " last" : "");
}

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, RenumberTheSiblings) {
  const MoveCase& c = GetParam();
  TestDatabase db;
  add_abcd(db);
  on_menu_thread(db, [&](MenuPage& page) {
    // Ordena_Opcoes writes the place really taken back into its argument, so it needs a variable
    // of its own here.
    int16_t ordem = c.ordem;
    EXPECT_TRUE(page.menus->Ordena_Opcoes(c.id, ordem, c.excluir) == kOne);
    EXPECT_EQ(ordem, c.placed);
    EXPECT_EQ(siblings(db, 7), c.after);
  });
}

// Moving 13 from 4 to 2 pushes 11 and 12 down by one; moving 10 from 1 to 3 pulls 11 and 12 up.
// Place 9 is cut to 4, the last of four. With excluir set the option goes last whatever place is
// asked, so 10 asked to 1 ends at 4.
INSTANTIATE_TEST_SUITE_P(Cases, Moves,
                         ::testing::Values(MoveCase{13, 2, false, 2, "10:1 13:2 11:3 12:4"},
                                           MoveCase{10, 3, false, 3, "11:1 12:2 10:3 13:4"},
                                           MoveCase{11, 9, false, 4, "10:1 12:2 13:3 11:4"},
                                           MoveCase{12, 1, false, 1, "12:1 10:2 11:3 13:4"},
                                           MoveCase{11, 2, false, 2, "10:1 11:2 12:3 13:4"},
                                           MoveCase{10, 1, true, 4, "11:1 12:2 13:3 10:4"},
                                           MoveCase{13, 2, true, 4, "10:1 11:2 12:3 13:4"}));

TEST(OrdenaOpcoes, RefusalsChangeNothing) {
  TestDatabase db;
  add_abcd(db);
  const std::string before = whole_table(db);
  on_menu_thread(db, [&](MenuPage& page) {
    // The argument must come back as it was given: on a refusal no place was taken.
    for (int16_t bad : {int16_t{0}, int16_t{-1}}) {
      int16_t ordem = bad;
      EXPECT_TRUE(page.menus->Ordena_Opcoes(11, ordem, false) == Variant(kOrdemInvalida));
      EXPECT_EQ(ordem, bad);
    }
    // The place itself is valid here, so the refusal can only come from the unknown id.
    int16_t ordem = 2;
    EXPECT_TRUE(page.menus->Ordena_Opcoes(99, ordem, false) == Variant("Opção de MENU: 99 inválida!"));
    EXPECT_EQ(ordem, 2);
  });
  EXPECT_EQ(whole_table(db), before);
}

TEST(OrdenaOpcoes, PlacesAnOptionWithoutOrderOrSiblings) {
  TestDatabase db;
  add_abcd(db);
  // Three starting points: 20 has no order beside four numbered siblings, 30 is alone and stands
  // at 5, and 40 and 41 are two siblings that both have no order.
  add_options(db, {{20, "X", "", 7, std::nullopt, std::nullopt}, {30, "Só", "", 12, 5, std::nullopt},
                   {40, "P", "", 13, std::nullopt, std::nullopt}, {41, "Q", "", 13, std::nullopt, std::nullopt}});
  on_menu_thread(db, [&](MenuPage& page) {
    // Without an order, no gap is closed where it never stood.
    int16_t ordem = 2;
    EXPECT_TRUE(page.menus->Ordena_Opcoes(20, ordem, false) == kOne);
    // Only the places from 2 on are shifted to make room. Had the Null been treated as an old
    // place, the siblings after it would have been pulled up as well.
    EXPECT_EQ(siblings(db, 7), "10:1 20:2 11:3 12:4 13:5");
    // Alone under its parent: place 1, whatever was asked.
    ordem = 7;
    EXPECT_TRUE(page.menus->Ordena_Opcoes(30, ordem, false) == kOne);
    EXPECT_EQ(ordem, 1);
    EXPECT_EQ(siblings(db, 12), "30:1");
    // Last among siblings none of which has an order: place 1.
    ordem = 1;
    EXPECT_TRUE(page.menus->Ordena_Opcoes(40, ordem, true) == kOne);
    EXPECT_EQ(ordem, 1);
    // Option 41 keeps its Null, as placing one option does not number siblings that have no order.
    EXPECT_EQ(siblings(db, 13), "41:NULL 40:1");
  });
}

TEST(CadastrarOpcao, StoresTheRowAndPlacesIt) {
  TestDatabase db;
  add_abcd(db);
  add_list(db, 61001);
  on_menu_thread(db, [&](MenuPage& page) {
    // "0" is the answer for success and does not reveal the new id, which is why the test looks
    // the row up by its name.
    EXPECT_EQ(page.menus->Cadastrar_Opcao("E \"novo\" d'água", "e.asp?a='1'&b=\"2\"", 7, Variant(int32_t{61001}), 2), "0");
    const std::string id = query_text(db, "SELECT id FROM TX_Menu WHERE Nome LIKE 'E %'");
    EXPECT_EQ(siblings(db, 7), "10:1 " + id + ":2 11:3 12:4 13:5");
    // quote doubles each apostrophe in its result, so the expected text has two where the stored
    // caption and link have one. Both kinds of quote must be stored unchanged.
    EXPECT_EQ(query_text(db, "SELECT quote(Nome) || quote(Link) || quote(rListadeObjetos) FROM TX_Menu WHERE id = " + id),
              "'E \"novo\" d''água''e.asp?a=''1''&b=\"2\"'61001");
    // A place past the last sibling is cut to one past it; Null and Empty lists store Null.
    EXPECT_EQ(page.menus->Cadastrar_Opcao("F", "", 7, Variant::null(), 30), "0");
    EXPECT_EQ(page.menus->Cadastrar_Opcao("G", "", 7, Variant(), 1), "0");
    EXPECT_EQ(query_text(db, "SELECT group_concat(Nome || ':' || Ordem || ':' || quote(rListadeObjetos) || ':' || "
                             "quote(Link), ' ') FROM (SELECT * FROM TX_Menu WHERE Nome IN ('F', 'G') ORDER BY id)"),
              "F:7:NULL:'' G:1:NULL:''");  // F came sixth, then G went first
    // The ids come from the database, one after the other.
    EXPECT_EQ(query_text(db, "SELECT max(id) - min(id) FROM TX_Menu WHERE id > 13"), "2");
  });
}

// The row is stored first and placed afterwards. A refused place therefore returns the refusal
// text but leaves the new row with the order 0 that was asked for.
TEST(CadastrarOpcao, ARefusedPlaceKeepsTheRowWithTheOrderGiven) {
  TestDatabase db;
  add_abcd(db);
  on_menu_thread(db, [&](MenuPage& page) {
    EXPECT_EQ(page.menus->Cadastrar_Opcao("Z", "z", 7, Variant::null(), 0), kOrdemInvalida);
    EXPECT_EQ(query_text(db, "SELECT Ordem FROM TX_Menu WHERE Nome = 'Z'"), "0");
    // No option 500 exists, yet the row is accepted under it. It has no siblings there, so the
    // asked place 3 is cut to 1.
    EXPECT_EQ(page.menus->Cadastrar_Opcao("Alone", "z", 500, Variant::null(), 3), "0");
    EXPECT_EQ(query_text(db, "SELECT Ordem FROM TX_Menu WHERE Nome = 'Alone'"), "1");
  });
}

// ordem is wider than the 16 bits of a stored place, so that values just outside that range can be
// passed. number is the error expected from both creating and changing.
struct BadInput {
  const char* name;
  Variant list;
  int32_t ordem;
  int32_t number;
};

std::ostream& operator<<(std::ostream& os, const BadInput& c) { return os << c.name; }

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreRefusedBeforeAnythingIsWritten) {
  const BadInput& c = GetParam();
  TestDatabase db;
  add_abcd(db);
  const std::string before = whole_table(db);
  on_menu_thread(db, [&](MenuPage& page) {
    // The marker can only survive if neither call sets another statement, which is a stronger
    // check than comparing the table afterwards.
    page.conn->LastSQL("nada");
    ComError created = raised([&] { page.menus->Cadastrar_Opcao("N", "n", 7, c.list, c.ordem); });
    EXPECT_EQ(created.number(), c.number);
    EXPECT_EQ(created.source(), "Nexolum.Menu.Cadastrar_Opcao");
    // The change would also move 11 from parent 7 to 12, so any part of it written too early would
    // show in the table.
    ComError changed = raised([&] { page.menus->Alterar_Opcao(11, "N", "n", 12, c.list, c.ordem); });
    EXPECT_EQ(changed.number(), c.number);
    EXPECT_EQ(changed.source(), "Nexolum.Menu.Alterar_Opcao");
    EXPECT_EQ(page.conn->LastSQL(), "nada");  // no statement was even built
  });
  EXPECT_EQ(whole_table(db), before);
}

// The orders lie one step outside -32768 to 32767, and 3e9 is above 2147483647: numbers out of
// range give 6. Texts that are not one single number and arrays give 13. "1, 2, 3" must not be
// read as 1, nor the first case as its leading digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputs,
    ::testing::Values(BadInput{"OrderAbove16Bits", Variant::null(), 32768, 6},
                      BadInput{"OrderBelow16Bits", Variant::null(), -32769, 6},
                      BadInput{"ListThatIsNoNumber", Variant("1; delete from TX_Menu"), 1, 13},
                      BadInput{"ListOfSeveralNumbers", Variant("1, 2, 3"), 1, 13},
                      BadInput{"ListBeyond32Bits", Variant(3e9), 1, 6},
                      BadInput{"ListThatIsAnArray", Variant(Array{Variant(1)}), 1, 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlterarOpcao, OverwritesTheFieldsAndMovesTheOption) {
  TestDatabase db;
  add_abcd(db);
  add_options(db, {{20, "X", "x", 12, 1, std::nullopt}, {21, "Y", "y", 12, 2, std::nullopt}});
  on_menu_thread(db, [&](MenuPage& page) {
    // An empty link is saved as empty text rather than Null, which the two apostrophes in the next
    // check show.
    EXPECT_EQ(page.menus->Alterar_Opcao(13, "Dê \"d\"", "", 7, Variant(int32_t{61005}), 1), "0");
    EXPECT_EQ(query_text(db, "SELECT quote(Nome) || quote(Link) || rListadeObjetos FROM TX_Menu WHERE id = 13"),
              "'Dê \"d\"'''61005");
    EXPECT_EQ(siblings(db, 7), "13:1 10:2 11:3 12:4");
    // To another parent: the old siblings close up, the new ones make room.
    EXPECT_EQ(page.menus->Alterar_Opcao(10, "A", "a", 12, Variant::null(), 2), "0");
    EXPECT_EQ(siblings(db, 7), "13:1 11:2 12:3");
    EXPECT_EQ(siblings(db, 12), "20:1 10:2 21:3");
    // A refused place: the fields stay saved, the option stays unordered under its new parent.
    EXPECT_EQ(page.menus->Alterar_Opcao(21, "Y2", "y", 7, Variant::null(), 0), kOrdemInvalida);
    EXPECT_EQ(siblings(db, 12), "20:1 10:2");
    EXPECT_EQ(siblings(db, 7), "21:NULL 13:1 11:2 12:3");
    EXPECT_EQ(query_text(db, "SELECT Nome FROM TX_Menu WHERE id = 21"), "Y2");
    // Without another parent a refused place changes no order.
    EXPECT_EQ(page.menus->Alterar_Opcao(11, "B2", "b", 7, Variant::null(), -4), kOrdemInvalida);
    EXPECT_EQ(siblings(db, 7), "21:NULL 13:1 11:2 12:3");
  });
}

// Unlike Ordena_Opcoes, which returns a text for an unknown id, changing one raises an error.
TEST(AlterarOpcao, AnIdWithoutARowWritesNothing) {
  TestDatabase db;
  add_abcd(db);
  const std::string before = whole_table(db);
  on_menu_thread(db, [&](MenuPage& page) {
    ComError e = raised([&] { page.menus->Alterar_Opcao(99, "N", "n", 7, Variant::null(), 1); });
    EXPECT_EQ(e.number(), 3021);
    EXPECT_EQ(e.source(), "Nexolum.Menu.Alterar_Opcao");
  });
  EXPECT_EQ(whole_table(db), before);
}

TEST(ExcluirOpcao, DeletesTheSubtreeAndClosesTheGap) {
  TestDatabase db;
  add_abcd(db);
  // Two levels hang below 11, and 31 has no order, so the deletion must find children by their
  // parent and not by their numbering.
  add_options(db, {{20, "B1", "", 11, 1, std::nullopt}, {21, "B2", "", 11, 2, std::nullopt},
                   {30, "B11", "", 20, 1, std::nullopt}, {31, "B12", "", 20, std::nullopt, std::nullopt}});
  on_menu_thread(db, [&](MenuPage& page) {
    EXPECT_EQ(page.menus->Excluir_Opcao(11), "0");
    EXPECT_EQ(siblings(db, 7), "10:1 12:2 13:3");
    // Eight rows less 11 and its four descendants leave three.
    EXPECT_EQ(query_text(db, "SELECT COUNT(*) FROM TX_Menu"), "3");
    EXPECT_EQ(page.menus->Excluir_Opcao(10), "0");
    EXPECT_EQ(siblings(db, 7), "12:1 13:2");
  });
}

TEST(ExcluirOpcao, Refusals) {
  TestDatabase db;
  add_abcd(db);
  // Row 5 belongs to the fixed options that may not be deleted, like the 7, 1 and -3 tried below,
  // and it is placed under the ordinary option 12. Row 40 is its own parent.
  add_options(db, {{5, "Fixa", "", 12, 1, std::nullopt}, {40, "Laço", "", 40, 1, std::nullopt}});
  exec_sql(db, "INSERT INTO TX_Menu (id, Nome, rEscopo, Ordem) VALUES (41, 'Sem pai', NULL, 1)");
  on_menu_thread(db, [&](MenuPage& page) {
    const std::string invalida = "Você não selecionou uma opção do menu válida para exclusão.";
    for (int32_t fixed : {7, 1, -3}) {
      ComError e = raised([&] { page.menus->Excluir_Opcao(fixed); });
      EXPECT_EQ(e.number(), 1001);
      EXPECT_EQ(e.source(), "Nexolum.Menu.Excluir_Opcao");
      EXPECT_EQ(e.description(), invalida);
      // The text is also left in the module's message, where it must match the description of the
      // error raised.
      EXPECT_EQ(Module::current()->gMensagem(), invalida);
    }
    ComError missing = raised([&] { page.menus->Excluir_Opcao(99); });
    EXPECT_EQ(missing.number(), 1001);
    EXPECT_EQ(missing.description(), "Opção de MENU: 99 inválida!");
    EXPECT_EQ(Module::current()->gMensagem(), "Opção de MENU: 99 inválida!");
    // A fixed child stops the deletion; what is below the option is kept, the option too.
    EXPECT_EQ(raised([&] { page.menus->Excluir_Opcao(12); }).description(), invalida);
    EXPECT_EQ(query_text(db, "SELECT COUNT(*) FROM TX_Menu WHERE id IN (5, 12)"), "2");
    // A Null parent makes the renumbering statements invalid: the database refuses them.
    ComError no_parent = raised([&] { page.menus->Excluir_Opcao(41); });
    EXPECT_EQ(no_parent.number(), -2147217900);
    EXPECT_EQ(no_parent.source(), "Nexolum.Menu.Excluir_Opcao");
    // An option below itself is refused instead of deleted without end.
    ComError loop = raised([&] { page.menus->Excluir_Opcao(40); });
    EXPECT_EQ(loop.number(), 28);
    EXPECT_EQ(loop.source(), "Nexolum.Menu.Excluir_Opcao");
  });
  // Both refused options must still be there after the page has ended, so the failed deletions
  // left nothing half done on them.
  EXPECT_EQ(query_text(db, "SELECT COUNT(*) FROM TX_Menu WHERE id IN (40, 41)"), "2");
}

// The numbering as a user of a menu editor sees it: each parent's options in order.
class NumberingModel {
 public:
  // children has an entry for every option, even without children, and for the root 7. parent_of
  // leaves 7 out, because 7 is not a row of the table, so its size is the expected number of rows.
  std::map<int32_t, std::vector<int32_t>> children{{7, {}}};
  std::map<int32_t, int32_t> parent_of;

  // Puts `id` under `parent` at 1-based `place`, cut to one past the last; returns the place.
  int16_t put(int32_t id, int32_t parent, int place) {
    auto& list = children[parent];
    const int at = std::min<int>(place, static_cast<int>(list.size()) + 1);
    list.insert(list.begin() + (at - 1), id);
    parent_of[id] = parent;
    // Adds an empty list for a new option only. When an option is moved, its existing children
    // stay as they are.
    children.try_emplace(id);
    return static_cast<int16_t>(at);
  }
  // Removes the id only from its parent's list. Its own children and its parent_of entry stay, so
  // a following put moves the whole subtree. The id must be in that list, as erasing the end
  // iterator is undefined.
  void take(int32_t id) {
    auto& list = children[parent_of[id]];
    list.erase(std::find(list.begin(), list.end(), id));
  }
  void remove_subtree(int32_t id) {
    // The loop runs over a copy because each recursive call ends in take, which erases the child
    // from the original list.
    for (int32_t child : std::vector<int32_t>(children[id])) remove_subtree(child);
    take(id);
    children.erase(id);
    parent_of.erase(id);
  }
  // Climbs from id to the root 7 and counts the option as below itself. It relies on the model
  // having no loops, or the climb would not end.
  bool below(int32_t id, int32_t ancestor) const {
    for (int32_t p = id; p != 7; p = parent_of.at(p)) {
      if (p == ancestor) return true;
    }
    return false;
  }
  // Writes the same "id:place" text as siblings, with places derived from the position in the
  // list, so gaps and doubles in the table cannot match.
  std::string expected(int32_t parent) const {
    std::string s;
    const auto& list = children.at(parent);
    for (size_t i = 0; i < list.size(); ++i) {
      if (i) s += ' ';
      s.append(std::to_string(list[i])).append(":").append(std::to_string(i + 1));
    }
    return s;
  }
};

class RandomEdits : public ::testing::TestWithParam<int> {};

TEST_P(RandomEdits, KeepEveryParentNumberedOneToN) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()));
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  TestDatabase db;
  NumberingModel model;
  on_menu_thread(db, [&](MenuPage& page) {
    for (int step = 0; step < 80; ++step) {
      std::vector<int32_t> ids;
      // The map yields the ids in ascending order, so a seed repeats the same choices.
      for (const auto& [id, parent] : model.parent_of) ids.push_back(id);
      // With fewer than three options a new one is created, which keeps enough of them for the
      // other steps: 1 moves, 2 moves to the end, 3 changes the option and its parent, 4 deletes.
      const int op = ids.size() < 3 ? 0 : pick(5);
      std::string what;
      if (op == 0) {
        std::vector<int32_t> parents{7};
        parents.insert(parents.end(), ids.begin(), ids.end());
        const int32_t parent = parents[pick(static_cast<int>(parents.size()))];
        // Runs up to two beyond the first free place, so the cut to one past the last is tested
        // too. With two children the places are 1 to 5, and 4 and 5 both become 3.
        const int place = 1 + pick(static_cast<int>(model.children[parent].size()) + 3);
        what = "create under " + std::to_string(parent) + " at " + std::to_string(place);
        ASSERT_EQ(page.menus->Cadastrar_Opcao("O", "o.asp", parent, Variant::null(), place), "0") << what;
        // The new id is read from the table, since the call does not return it; the new row has to
        // have the highest id.
        model.put(std::stoi(query_text(db, "SELECT max(id) FROM TX_Menu")), parent, place);
      } else if (op == 1 || op == 2) {
        const int32_t id = ids[pick(static_cast<int>(ids.size()))];
        const bool last = op == 2;
        int16_t ordem = static_cast<int16_t>(1 + pick(static_cast<int>(model.children[model.parent_of[id]].size()) + 2));
        what = "move " + std::to_string(id) + " to " + std::to_string(ordem) + (last ? " last" : "");
        const int32_t parent = model.parent_of[id];
        // The option is taken out first, so the place is cut by the number of other siblings. Of
        // four options, one asked to 6 leaves three behind and lands at 4.
        model.take(id);
        // For a move to the end the model is given the largest 16-bit place, which put cuts to the
        // last one.
        const int16_t expected = model.put(id, parent, last ? 32767 : ordem);
        ASSERT_TRUE(page.menus->Ordena_Opcoes(id, ordem, last) == kOne) << what;
        EXPECT_EQ(ordem, expected) << what;
      } else if (op == 3) {
        const int32_t id = ids[pick(static_cast<int>(ids.size()))];
        std::vector<int32_t> parents{7};
        for (int32_t p : ids) {
          // Leaves out the option itself and everything under it, because such a parent would
          // close a loop that cuts the subtree off from 7.
          if (!model.below(p, id)) parents.push_back(p);
        }
        const int32_t parent = parents[pick(static_cast<int>(parents.size()))];
        const int place = 1 + pick(static_cast<int>(model.children[parent].size()) + 2);
        what = "change " + std::to_string(id) + " to " + std::to_string(parent) + " at " + std::to_string(place);
        ASSERT_EQ(page.menus->Alterar_Opcao(id, "O", "o.asp", parent, Variant::null(), place), "0") << what;
        model.take(id);
        model.put(id, parent, place);
      } else {
        const int32_t id = ids[pick(static_cast<int>(ids.size()))];
        what = "delete " + std::to_string(id);
        ASSERT_EQ(page.menus->Excluir_Opcao(id), "0") << what;
        model.remove_subtree(id);
      }
      // Every parent is compared after each step, not just the one touched, so a statement that
      // renumbers a stranger's options is noticed at once. A failed ASSERT leaves the lambda and
      // ends the sequence at the first difference.
      for (const auto& [parent, list] : model.children) {
        ASSERT_EQ(siblings(db, parent), model.expected(parent)) << "after " << what << " (step " << step << ")";
      }
      // Catches rows left behind under a deleted parent, which the comparison above cannot see
      // because that parent is no longer in the model.
      ASSERT_EQ(query_text(db, "SELECT COUNT(*) FROM TX_Menu"), std::to_string(model.parent_of.size())) << what;
    }
  });
}

// Seeds 1 to 20, each with a sequence of 80 steps.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Range(1, 21));

}  // namespace
}  // namespace nexolum::testing
