// Groupings, classifications, categories and sequence numbers.
#include "store_fixture.h"
#include "nexolum/data/db/command.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/data/sqlite/numbering.h"
#include "nexolum/frame/text.h"
#include "nexolum/store/numbering.h"

namespace nexolum::testing {
namespace {

// Identical arguments are not merged: the second cadastrar_agrupamento call with 5, 100, 200 adds
// a second row instead of finding the first.
TEST(Links, EachCallLeavesOneNewRow) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    EXPECT_TRUE(page.base->cadastrar_agrupamento(5, 100, 200));
    EXPECT_TRUE(page.base->cadastrar_agrupamento(5, 100, 200));
    EXPECT_EQ(count_rows(db, "agrupamento WHERE RPAPEL = 5 AND RGRUPO = 100 AND RITEM = 200 AND OID > 0"), 2);
    EXPECT_TRUE(page.base->cadastrar_classificacao(200, 1000));
    EXPECT_EQ(count_rows(db, "classificacao WHERE RITEM = 200 AND RCATEGORIA = 1000 AND OID > 0"), 1);
    // UNION drops duplicates, so 3 is reached only when the two groupings and the classification
    // carry three different OIDs; one shared between the tables would give 2.
    EXPECT_EQ(count_rows(db, "(SELECT OID FROM agrupamento UNION SELECT OID FROM classificacao) t"), 3);
  });
}

// An answer of 0 from atualoid means that no OID was reserved. Each operation that needs one must
// then raise under its own source instead of saving a row with OID 0.
TEST(Links, WithoutAnOidNoLinkIsWritten) {
  TestDatabase db;
  replace_atualoid(db, "SELECT 0 AS novooid");
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(raised([&] { page.base->cadastrar_agrupamento(5, 100, 200); }).source(), "Nexolum.Base.cadastrar_agrupamento");
    EXPECT_EQ(raised([&] { page.base->cadastrar_classificacao(200, 1000); }).source(), "Nexolum.Base.cadastrar_classificacao");
    EXPECT_EQ(raised([&] { page.base->cadastrar_categoria(12); }).number(), err::kBusinessRule);
    EXPECT_EQ(raised([&] { page.base->fObterNovoNumOrd("PED"); }).number(), err::kBusinessRule);
    EXPECT_EQ(count_rows(db, "agrupamento") + count_rows(db, "classificacao") + count_rows(db, "chaveunica"), 0);
  });
}

// The third argument is the OID. When it is left out, a new one is drawn and also forms the
// default name, so OID 1234 would be named CAT1234; when it is given, it is used and returned as
// it is.
TEST(CadastrarCategoria, NewOrGivenOidAndDefaultName) {
  TestDatabase db;
  on_new_thread(db, [&](Page& page) {
    const int32_t n = page.base->cadastrar_categoria(12);
    EXPECT_GT(n, 7);
    EXPECT_EQ(query_text(db, "SELECT RSUPER || '|' || NOMEINTERNO FROM categoria WHERE OID = " + std::to_string(n)),
              "12|CAT" + std::to_string(n));
    EXPECT_EQ(page.base->cadastrar_categoria(12, "GRUPO_A", 500), 500);
    EXPECT_EQ(query_text(db, "SELECT RSUPER || '|' || NOMEINTERNO FROM categoria WHERE OID = 500"), "12|GRUPO_A");
    // A category lives in categoria alone; no item row may appear under its OID.
    EXPECT_EQ(count_rows(db, "item WHERE OID IN (500, " + std::to_string(n) + ")"), 0);
  });
}

// Tests of fObterNovoNumOrd, which keeps each number it hands out as a chaveunica row whose
// DESCRICAO is "##CODE##n". The helpers read and write those rows directly, so the tests can set
// up a history and see what a call left behind.
class Numeracao : public ::testing::Test {
 protected:
  // Lists the stored numbers of a code in rising order, as in "1,2,5". It compares whole texts
  // with "=", so wildcards in a code have no effect. Numbers above 40 are not seen, and the code
  // goes into the SQL unescaped, so it must not contain a single quote.
  std::string stored(const std::string& code) {
    std::string list;
    for (int n = 1; n <= 40; ++n) {
      if (count_rows(db, "chaveunica WHERE DESCRICAO = '##" + code + "##" + std::to_string(n) + "'")) {
        if (!list.empty()) list += ',';
        list += std::to_string(n);
      }
    }
    return list;
  }
  // Stores the numbers from..to as if earlier calls had handed them out. The OIDs count up from
  // 800000 through next_oid_, which lives as long as the fixture, so several calls in one test do
  // not collide.
  void store(const std::string& code, int from, int to) {
    for (int n = from; n <= to; ++n) {
      exec_sql(db, "INSERT INTO chaveunica (OID, DESCRICAO) VALUES (" + std::to_string(800000 + next_oid_++) + ", '##" + code +
                       "##" + std::to_string(n) + "')");
    }
  }
  TestDatabase db;
  int next_oid_ = 0;
};

TEST_F(Numeracao, CountsFromOnePerCode) {
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED"), 1);
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED"), 2);
    EXPECT_EQ(page.base->fObterNovoNumOrd("NF"), 1);
    EXPECT_EQ(stored("PED"), "1,2");
    EXPECT_EQ(count_rows(db, "chaveunica WHERE OID > 0"), 3);
  });
}

// The maximum wraps only the returned value; the stored number keeps growing. The results follow
// (stored - 1) mod max + 1: with max 4, stored 10 gives 9 mod 4 + 1 = 2, and stored 13 gives 12
// mod 4 + 1 = 1.
TEST_F(Numeracao, CyclesWithinMax) {
  store("PED", 1, 9);
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED", "", 4), 2);  // stores 10
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED", "", 4), 3);  // 11
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED", "", 4), 4);  // 12
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED", "", 4), 1);  // 13
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED", "", 1), 1);  // 14
    EXPECT_EQ(stored("PED"), "1,2,3,4,5,6,7,8,9,10,11,12,13,14");
    // A maximum of 0 has no cycle to wrap into. The call must raise and leave the list at 14
    // numbers, so the failure uses up no number.
    ComError e = raised([&] { page.base->fObterNovoNumOrd("PED", "", 0); });
    EXPECT_EQ(e.number(), 11);
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterNovoNumOrd");
    EXPECT_EQ(stored("PED"), "1,2,3,4,5,6,7,8,9,10,11,12,13,14");
  });
}

TEST_F(Numeracao, CodesMatchOnlyThemselves) {
  // Numbers of codes that LIKE patterns would confuse with PED or P_D.
  store("PEDX", 1, 30);
  store("PXD", 1, 20);
  store("P%", 1, 25);
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED"), 1);
    // As a LIKE pattern, P_D would also match the rows of PXD and continue at 21. In the same way,
    // P% would pick up the 30 rows of PEDX and give 31 instead of 26.
    EXPECT_EQ(page.base->fObterNovoNumOrd("P_D"), 1);
    EXPECT_EQ(page.base->fObterNovoNumOrd("P%"), 26);
    EXPECT_EQ(page.base->fObterNovoNumOrd("%"), 1);
    EXPECT_EQ(page.base->fObterNovoNumOrd("O'Brien"), 1);
    // The second call returns 2 only if the quote survives both the write and the next read of the
    // same code.
    EXPECT_EQ(page.base->fObterNovoNumOrd("O'Brien"), 2);
  });
}

// The parameter's value is reached through three rows: categoria 3101 holds the name,
// dadoadicional 911 points to it by rtipo, and aditivo 95 points to 911 by RDEFINICAO and holds
// '100'. The first number is therefore 101.
TEST_F(Numeracao, StartsAfterTheParameterUntilRowsExist) {
  exec_sql(db, "INSERT INTO categoria (OID, RSUPER, NOMEINTERNO) VALUES (3101, 7, 'NUM_PED'), (3102, 7, 'NUM_FECHADA'),"
               " (3103, 7, 'NUM_TEXTO');"
               "INSERT INTO dadoadicional (oid, rtipo, valor, rlista, ritem, visivel) VALUES (911, 3101, 'n', 7, 1, 1),"
               " (912, 3102, 'n', 7, 1, 1), (913, 3103, 'n', 7, 1, 1);"
               "INSERT INTO aditivo (OID, RITEM, RDEFINICAO, SVALOR) VALUES (95, 1, 911, '100'), (96, 1, 912, '-1'),"
               " (97, 1, 913, 'cem')");
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED", "num_ped"), 101);
    exec_sql(db, "UPDATE aditivo SET SVALOR = '500' WHERE OID = 95");
    // A row for PED exists by now, so the stored 101 decides and the new parameter value is
    // ignored; otherwise this would be 501. The name is also found in either letter case.
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED", "NUM_PED"), 102);
    EXPECT_EQ(page.base->fObterNovoNumOrd("NF", "SEM_PARAMETRO"), 1);

    // A parameter of -1 refuses numbering as a business rule, while a text that is no number is a
    // type mismatch. Neither call may leave a row behind.
    ComError e = raised([&] { page.base->fObterNovoNumOrd("X", "NUM_FECHADA"); });
    EXPECT_EQ(e.number(), err::kBusinessRule);
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterNovoNumOrd");
    e = raised([&] { page.base->fObterNovoNumOrd("Y", "NUM_TEXTO"); });
    EXPECT_EQ(e.number(), err::kTypeMismatch);
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterNovoNumOrd");
    EXPECT_EQ(count_rows(db, "chaveunica WHERE DESCRICAO LIKE '##X##%' OR DESCRICAO LIKE '##Y##%'"), 0);
  });
}

// The text after the code is converted to a number inside the query, so a single row such as
// "doze" stops numbering for the whole code instead of being passed over.
TEST_F(Numeracao, AStoredNumberThatIsNotANumberFailsTheQuery) {
  exec_sql(db, "INSERT INTO chaveunica (OID, DESCRICAO) VALUES (1, '##PED##doze')");
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->fObterNovoNumOrd("PED"); });
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterNovoNumOrd");
    // The database refuses the query, on every engine: no row is written that a constraint refuses.
    EXPECT_EQ(e.number(), err::kStatementRefused) << e.description();
    EXPECT_EQ(count_rows(db, "chaveunica"), 1);
  });
}

TEST_F(Numeracao, ASaveRefusedForAnotherReasonMovesOnThenGivesUp) {
  // A trigger refuses the number 1 only: it is skipped (a refusal that is not a taken number).
  refuse_inserts(db, "chaveunica", "NEW.DESCRICAO = '##PED##1'");
  on_new_thread(db, [&](Page& page) {
    EXPECT_EQ(page.base->fObterNovoNumOrd("PED"), 2);
    allow_inserts(db, "chaveunica");
    // Now every insert is refused, whatever the number. Trying the next number cannot help, so the
    // call must end after a limited number of tries and pass on the database's own refusal,
    // including the trigger's text.
    refuse_inserts(db, "chaveunica");
    ComError e = raised([&] { page.base->fObterNovoNumOrd("NF"); });
    EXPECT_EQ(e.number(), err::kIntegrityViolation);
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterNovoNumOrd");
    EXPECT_NE(e.description().find("recusado"), std::string::npos);
  });
  EXPECT_EQ(stored("PED"), "2");
}

TEST_F(Numeracao, ANumberTakenBetweenTheReadAndTheSaveIsSkipped) {
  store("PED", 1, 3);
  on_new_thread(db, [&](Page& page) {
    page.base->Gerar_Oid();  // a range in hand: the call below writes only its number
    // Another session takes number 4 and commits only after the call has read its candidate.
    auto other = std::make_shared<db::Connection>();
    other->ConnectionString(db.connection_string());
    other->Open();
    other->BeginTrans();
    // Number 4 is written but not committed, so a call that reads now sees 1 to 3 and picks 4 as
    // well. After the commit its own insert of 4 is refused, and it has to go on to 5.
    other->Execute("INSERT INTO chaveunica (OID, DESCRICAO) VALUES (42, '##PED##4')");
    std::thread committer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other->CommitTrans();
    });
    const int32_t n = page.base->fObterNovoNumOrd("PED");
    // The thread must be joined before its object goes out of scope, because destroying a joinable
    // std::thread terminates the program.
    committer.join();
    EXPECT_EQ(n, 5);
  });
  EXPECT_EQ(stored("PED"), "1,2,3,4,5");
}

// The number's start position has to fit in 16 bits. With 32763 characters, the prefix "##CODE##"
// has 32767 and the number starts at 32768, one past the largest int16_t; a code one character
// shorter would just fit.
TEST_F(Numeracao, ACodeTooLongForTheStartPositionOverflows) {
  on_new_thread(db, [&](Page& page) {
    ComError e = raised([&] { page.base->fObterNovoNumOrd(std::string(32763, 'x')); });
    EXPECT_EQ(e.number(), err::kOverflow);
    EXPECT_EQ(e.source(), "Nexolum.Base.fObterNovoNumOrd");
  });
}

}  // namespace
}  // namespace nexolum::testing

namespace nexolum::testing {
namespace {

// The numbering statement is answered through the schema's index; what the index cannot answer
// exactly (a code with rows that are not "##CODE##digits", numbers past 32 bits, bounds that are
// not the code's) is answered as written. Both give the same value, type and error: the
// statement is run as the libraries send it and with its WHERE in parentheses, a text that the
// engine answers as written.
class NumberingStatement : public ::testing::Test {
 protected:
  void SetUp() override {
    conn_->ConnectionString(db_.connection_string());
    conn_->Open();
  }

  // The statement's value for `prefix` ("##PED##"), or the error's number and description.
  std::string outcome(const std::string& sql, const std::string& prefix, const std::string& upper) {
    auto cmd = std::make_shared<db::Command>();
    cmd->ActiveConnection(conn_);
    cmd->CommandType(db::command_type::kText);
    cmd->CommandText(sql);
    cmd->Parameters()->Append(cmd->CreateParameter("", db::data_type::kVarChar, db::direction::kInput, 0, Variant(prefix)));
    cmd->Parameters()->Append(cmd->CreateParameter("", db::data_type::kVarChar, db::direction::kInput, 0, Variant(upper)));
    try {
      auto rs = cmd->Execute();
      const Variant v = rs->Field("nNumOrd");
      // The type is part of the result, so a Long and a Double of equal value count as different.
      return std::to_string(static_cast<int>(v.type())) + ":" + to_text(v);
    } catch (const ComError& e) {
      return "error " + std::to_string(e.number()) + ": " + e.description();
    }
  }

  // Runs one code's statement in both forms and requires equal outcomes for three pairs of bounds.
  // Only the code's own bounds are also checked against `expected`, as the other pairs may select
  // different rows.
  void expect_same(const std::string& code, int32_t start, const std::string& expected) {
    const std::string prefix = "##" + code + "##";
    std::string upper = prefix;
    // '$' directly follows '#' in ASCII, so the range from "##PED##" up to but excluding "##PED#$"
    // holds exactly the texts that begin with "##PED##".
    upper.back() = '$';
    const std::string sql = numbering_query(static_cast<int16_t>(text::length(prefix) + 1), start);
    ASSERT_TRUE(sqlite::indexed_numbering(sql)) << sql;
    std::string as_written = sql;
    as_written.replace(as_written.find("WHERE ") + 6, std::string::npos, "(DESCRICAO >= ? AND DESCRICAO < ?)");
    // Together with the assertion above, this makes sure that two different paths are compared; if
    // both texts were recognised, the test would compare the index with itself.
    ASSERT_FALSE(sqlite::indexed_numbering(as_written));
    for (const auto& [p, u] : {std::pair{prefix, upper}, std::pair{prefix, prefix + "~"}, std::pair{prefix + "1", upper}}) {
      const std::string indexed = outcome(sql, p, u);
      EXPECT_EQ(indexed, outcome(as_written, p, u)) << code << " " << p << " " << u;
      if (p == prefix && u == upper) {
        EXPECT_EQ(indexed, expected) << code;
      }
    }
  }

  EmbeddedDatabase db_;  // the embedded engine's index of the numbers
  // Declared after db_, so it is destroyed first and the connection is gone before the database
  // is.
  db::ConnectionRef conn_ = std::make_shared<db::Connection>();
};

// The maximum is taken over numbers, not texts: PED holds 1, 9, 10 and 007, so the next is 11,
// although '9' sorts last as text. A code without rows gives the start value itself, as NOVO does
// with 500.
TEST_F(NumberingStatement, GivesWhatTheStatementAsWrittenGives) {
  exec_sql(db_, "INSERT INTO chaveunica (OID, DESCRICAO) VALUES (1, '##PED##1'), (2, '##PED##9'), (3, '##PED##10'),"
                " (4, '##PED##007'), (5, '##PEDX##50'), (6, '##A#B##5'), (7, '##A#B##x'), (8, '##NF##12'),"
                " (9, '##NF##1 2'), (10, '##BIG##2147483647'), (11, '##OVER##2147483648'), (12, '##E##'),"
                " (13, '##Ç##3'), (14, '##SUB##4'), (15, '##SUB##X##9'), (16, 'solto')");
  const std::string kLong = std::to_string(static_cast<int>(VarType::Long)) + ":";
  expect_same("PED", 1, kLong + "11");
  expect_same("PEDX", 1, kLong + "51");
  expect_same("NOVO", 1, kLong + "1");
  expect_same("NOVO", 500, kLong + "500");
  expect_same("A#B", 1, "error -2147217900: Conversion failed when converting the varchar value 'x' to data type int.");
  expect_same("NF", 1, "error -2147217900: Conversion failed when converting the varchar value '1 2' to data type int.");
  // Adding 1 to 2147483647 leaves the 32-bit range, so the result becomes a Double. A stored
  // 2147483648, as under OVER, already fails when it is converted.
  expect_same("BIG", 1, std::to_string(static_cast<int>(VarType::Double)) + ":2147483648");
  expect_same("OVER", 1, "error -2147217900: The conversion of the varchar value '2147483648' overflowed an int column.");
  expect_same("E", 1, kLong + "1");
  expect_same("Ç", 1, kLong + "4");
  // The row '##SUB##X##9' begins with "##SUB##" and so falls within SUB's bounds; its remainder
  // "X##9" then fails the conversion despite the valid 4 beside it.
  expect_same("SUB", 1, "error -2147217900: Conversion failed when converting the varchar value 'X##9' to data type int.");
}

}  // namespace
}  // namespace nexolum::testing

