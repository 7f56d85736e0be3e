// Item records: cadastrar_item, alterar_item, excluir_item.
#include <cmath>

#include "store_fixture.h"

namespace nexolum::testing {
namespace {

// Seconds between a stored date-time and now.
double seconds_from_now(const std::string& stored) {
  // A text that cannot be parsed gives 1e9 seconds, so a check such as "less than 5" fails instead
  // of passing by accident. Serials count days, hence the factor 86400.
  auto d = date::parse_iso(stored);
  if (!d) return 1e9;
  return std::fabs(d->serial - date::now().serial) * 86400.0;
}

// `column` is pasted into the SELECT, so it may be any SQL expression; one test joins five columns
// with || to compare them in one go.
std::string item_column(const TestDatabase& db, int32_t oid, const std::string& column) {
  return query_text(db, "SELECT " + column + " FROM item WHERE OID = " + std::to_string(oid));
}

// Shows the defaults: scope 7, the creator also entered as the updater, and not deleted. Notes and
// code are stored as empty text rather than NULL, which quoted_row makes visible.
TEST(CadastrarItem, WithTheRequiredArgumentsOnly) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    const int32_t oid = page.base->cadastrar_item(55, "Empresa X", 46);
    EXPECT_GT(oid, 0);
    EXPECT_NE(oid, 7);
    EXPECT_EQ(item_column(db, oid, "NOME"), "Empresa X");
    EXPECT_EQ(item_column(db, oid, "CID"), "46");
    EXPECT_EQ(item_column(db, oid, "RESCOPO"), "7");
    EXPECT_EQ(item_column(db, oid, "CRIADOPOR"), "55");
    EXPECT_EQ(item_column(db, oid, "ATUALIZADOPOR"), "55");
    EXPECT_EQ(quoted_row(db, "SELECT OBSERVACAO, CODIGO FROM item WHERE OID = " + std::to_string(oid), "|"), "''|''");
    EXPECT_EQ(item_column(db, oid, "EXCLUIDO"), "0");
    EXPECT_LT(seconds_from_now(item_column(db, oid, "CRIADOEM")), 5.0);
    // Both columns must hold the same moment; reading the clock once for each could make them
    // differ by a second.
    EXPECT_EQ(item_column(db, oid, "CRIADOEM"), item_column(db, oid, "ATUALIZADOEM"));
  });
}

TEST(CadastrarItem, EveryArgumentSupplied) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    // Dates given as text are read day first. The serial 45000.5 is 45000 days after 1899-12-30
    // plus half a day, which is 2023-03-15 at noon.
    const int32_t oid = page.base->cadastrar_item(3, "Nome", 19, 123456, 26736, Variant("15/03/2024 10:20:30"),
                                                  Variant(Date{45000.5}), -2, "notas", "C-1", 1);
    EXPECT_EQ(oid, 123456);
    EXPECT_FALSE(thread_allocator().TemOID());  // an OID brought by the caller needs no allocator
    EXPECT_EQ(item_column(db, oid, "RESCOPO || '|' || ATUALIZADOPOR || '|' || OBSERVACAO || '|' || CODIGO || '|' || EXCLUIDO"),
              "26736|-2|notas|C-1|1");
    EXPECT_EQ(item_column(db, oid, "CRIADOEM"), "2024-03-15 10:20:30");
    EXPECT_EQ(item_column(db, oid, "ATUALIZADOEM"), "2023-03-15 12:00:00");
  });
}

TEST(CadastrarItem, OidSevenAsksForANewOne) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    const int32_t a = page.base->cadastrar_item(1, "a", 45, 7);
    const int32_t b = page.base->cadastrar_item(1, "b", 45, 7);
    EXPECT_NE(a, 7);
    // Nothing else draws OIDs from this new database, so two calls in a row get neighbouring
    // values.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(count_rows(db, "item WHERE OID = 7 AND NOME IN ('a', 'b')"), 0);
  });
}

// A date that was left out falls back to the default, but one that is supplied and unusable
// raises: bad text as a type mismatch, Null as an invalid use of Null. Neither may leave an item
// row.
TEST(CadastrarItem, RefusedDatesWriteNothing) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    const int before = count_rows(db, "item");
    struct Case {
      Variant criado_em;
      Variant atualizado_em;
      int32_t number;
    };
    const Case cases[] = {
        {Variant("não é data"), Variant::missing(), err::kTypeMismatch},
        {Variant::missing(), Variant("32/01/2024"), err::kTypeMismatch},
        {Variant::null(), Variant::missing(), err::kInvalidUseOfNull},
    };
    for (const Case& c : cases) {
      ComError e = raised([&] { page.base->cadastrar_item(1, "x", 45, 7, 7, c.criado_em, c.atualizado_em); });
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_item");
    }
    EXPECT_EQ(count_rows(db, "item"), before);
  });
}

TEST(CadastrarItem, WithoutAnOidNothingIsWritten) {
  TestDatabase db;
  replace_atualoid(db, "SELECT 0 AS novooid");
  on_new_thread(db, [&](Page& page) {
    const int before = count_rows(db, "item");
    ComError e = raised([&] { page.base->cadastrar_item(1, "x", 45); });
    EXPECT_EQ(e.number(), err::kBusinessRule);
    EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_item");
    // The caller sees the module's message for the failed OID request, and that message must not
    // be empty.
    EXPECT_EQ(e.description(), Module::current()->gMensagem());
    EXPECT_FALSE(e.description().empty());
    EXPECT_EQ(count_rows(db, "item"), before);
    EXPECT_EQ(count_rows(db, "item WHERE OID = 0"), 0);
  });
}

// An OID brought by the caller can already be taken. The insert then fails on the database's
// constraint, and the existing row keeps its values instead of being overwritten.
TEST(CadastrarItem, ADuplicateOidIsRefusedByTheDatabase) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    page.base->cadastrar_item(1, "first", 45, 900001);
    ComError e = raised([&] { page.base->cadastrar_item(1, "second", 45, 900001); });
    EXPECT_EQ(e.number(), err::kIntegrityViolation);
    EXPECT_EQ(e.source(), "Nexolum.Base.cadastrar_item");
    EXPECT_EQ(item_column(db, 900001, "NOME"), "first");
  });
}

// Starts each test with item 5000 in a known state, its dates far enough back that a new time
// stamp stands out.
class AlterarItem : public ::testing::Test {
 protected:
  void SetUp() override {
    exec_sql(db, "INSERT INTO item (OID, CID, RESCOPO, NOME, CODIGO, OBSERVACAO, CRIADOPOR, CRIADOEM, ATUALIZADOPOR,"
                 " ATUALIZADOEM, EXCLUIDO) VALUES (5000, 45, 7, 'Antigo', 'A1', 'velha', 2, '2020-01-01 00:00:00', 2,"
                 " '2020-01-01 00:00:00', 0)");
  }
  // Leaves out ATUALIZADOEM, which follows the clock and is checked separately. Joining with ||
  // gives NULL as soon as one column is NULL, so a lost value would also show here.
  std::string row() {
    return query_text(db, "SELECT CID || '|' || RESCOPO || '|' || NOME || '|' || CODIGO || '|' || OBSERVACAO || '|' ||"
                          " CRIADOPOR || '|' || CRIADOEM || '|' || ATUALIZADOPOR || '|' || EXCLUIDO FROM item WHERE OID = 5000");
  }
  TestDatabase db;
};

// Arguments that are left out keep the stored values; the changer (2 becomes 9) and the time of
// change are written regardless.
TEST_F(AlterarItem, OnlyTheChangerAndTheMomentChangeByDefault) {
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->alterar_item(5000, 9), 5000);
    EXPECT_EQ(row(), "45|7|Antigo|A1|velha|2|2020-01-01 00:00:00|9|0");
    EXPECT_LT(seconds_from_now(query_text(db, "SELECT ATUALIZADOEM FROM item WHERE OID = 5000")), 5.0);
  });
}

TEST_F(AlterarItem, SuppliedValuesAreConvertedAndWritten) {
  on_new_thread(db, [&](Page& page) {
    // The optional arguments are name, scope, time of change, notes and code, in that order. The
    // scope arrives as the text "26736" and is stored as a number, and 02/01/2021 means 2 January.
    page.base->alterar_item(5000, 9, Variant("Novo"), Variant("26736"), Variant("02/01/2021 08:00:00"), Variant(),
                            Variant(int32_t{77}));
    // Empty is written as empty text; a number as its decimal text.
    EXPECT_EQ(row(), "45|26736|Novo|77||2|2020-01-01 00:00:00|9|0");
    EXPECT_EQ(quoted_row(db, "SELECT OBSERVACAO, ATUALIZADOEM FROM item WHERE OID = 5000", "|"),
              "''|'2021-01-02 08:00:00'");
  });
}

// Missing means "keep the stored value", but Null is an error in each of the five positions. The
// last case pairs a valid name with a Null code, so a partial save of the name would show up.
TEST_F(AlterarItem, ANullInAnyArgumentSavesNothing) {
  on_new_thread(db, [&](Page& page) {
    const std::string before = row();
    const Variant n = Variant::null();
    const Variant m = Variant::missing();
    const std::vector<std::vector<Variant>> cases = {
        {n, m, m, m, m}, {m, n, m, m, m}, {m, m, n, m, m}, {m, m, m, n, m}, {m, m, m, m, n},
        {Variant("Novo"), m, m, m, n},
    };
    for (const auto& c : cases) {
      ComError e = raised([&] { page.base->alterar_item(5000, 9, c[0], c[1], c[2], c[3], c[4]); });
      EXPECT_EQ(e.number(), err::kInvalidUseOfNull);
      EXPECT_EQ(e.source(), "Nexolum.Base.alterar_item");
      EXPECT_EQ(row(), before);
    }
  });
}

// Changing an unknown OID must raise and must not create the row.
TEST_F(AlterarItem, AnOidWithoutARowFailsWithoutChanges) {
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->alterar_item(5001, 9, Variant("x")); });
    EXPECT_EQ(e.number(), err::kNoCurrentRecord);
    EXPECT_EQ(e.source(), "Nexolum.Base.alterar_item");
    EXPECT_EQ(count_rows(db, "item WHERE OID = 5001"), 0);
    // The Base works on afterwards: nothing of the failed call is left behind.
    EXPECT_EQ(page.base->alterar_item(5000, 4), 5000);
  });
}

// Each recording call adds a row to excluido, even for an OID already recorded, so the default and
// an explicit true together give two. Passing false removes every record of that OID, both rows
// here, and leaves other OIDs alone.
TEST(ExcluirItem, RecordsAndRemovesDeletions) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    const int32_t oid = page.base->cadastrar_item(1, "Lixo", 45);
    const Date when = *date::parse("10/05/2024 14:00:00");
    EXPECT_TRUE(page.base->excluir_item("Lixo", "L1", 8, when, 20090, 45, oid));
    EXPECT_EQ(query_text(db, "SELECT NOME || '|' || CODIGO || '|' || EXCLUIDOPOR || '|' || EXCLUIDOEM || '|' ||"
                             " RAPLICATIVO || '|' || CID FROM excluido WHERE OID = " + std::to_string(oid)),
              "Lixo|L1|8|2024-05-10 14:00:00|20090|45");
    EXPECT_TRUE(page.base->excluir_item("Lixo", "L1", 8, when, 20090, 45, oid, true));
    EXPECT_EQ(count_rows(db, "excluido WHERE OID = " + std::to_string(oid)), 2);
    // No item with this OID was created: the record is built from the arguments alone. It also
    // serves as the row that the removal below must not touch.
    EXPECT_TRUE(page.base->excluir_item("Outro", "", 8, when, 20090, 45, 424242));
    EXPECT_TRUE(page.base->excluir_item("Lixo", "L1", 8, when, 20090, 45, oid, false));
    EXPECT_EQ(count_rows(db, "excluido WHERE OID = " + std::to_string(oid)), 0);
    EXPECT_EQ(count_rows(db, "excluido WHERE OID = 424242"), 1);
  });
}

TEST(ExcluirItem, NeedsAnOpenConnection) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    // Closed on purpose: the call must raise under its own source rather than reopen the
    // connection and write.
    page.conn->CloseConn();
    ComError e = raised([&] { page.base->excluir_item("x", "", 1, Date{45000}, 1, 45, 1); });
    EXPECT_EQ(e.source(), "Nexolum.Base.excluir_item");
    EXPECT_EQ(count_rows(db, "excluido"), 0);
  });
}

}  // namespace
}  // namespace nexolum::testing
