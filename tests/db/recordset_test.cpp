// The connection, command and record-set layer on the embedded engine.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "fixtures.h"
#include "nexolum/data/db/command.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/error.h"

namespace nexolum::db {
namespace {

using testing::exec_sql;
using testing::query_text;
using testing::error_number;

// Gives each test a database of its own with two small tables. pessoa_t has a key, and its second
// row holds only oid and nome, so its other columns read as Null. nota has no key and holds the
// row (1, 'a') twice, so a write that hits one row too many shows up in a count or a joined text.
// Tests act through record sets on conn_ and check what was stored through db_, which does not go
// through the record set under test.
class RecordsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exec_sql(db_,
             "CREATE TABLE pessoa_t (oid INTEGER PRIMARY KEY, nome VARCHAR(60), nascido DATETIME, peso FLOAT, "
             "filhos SMALLINT, foto BLOB);"
             "CREATE TABLE nota (ritem INTEGER, texto TEXT);"
             "INSERT INTO pessoa_t (oid, nome, nascido, peso, filhos) VALUES (1, 'Ana', '1980-02-29 00:00:00', 61.5, 2);"
             "INSERT INTO pessoa_t (oid, nome) VALUES (2, 'Bia');"
             "INSERT INTO nota VALUES (1, 'a'), (1, 'a'), (2, 'b');");
    conn_ = std::make_shared<Connection>();
    conn_->ConnectionString(db_.connection_string());
    conn_->Open();
  }

  // The default lock lets the rows be changed; tests that only read pass kReadOnly. A statement
  // that yields no rows still returns an object, but a closed one.
  RecordsetRef query(const std::string& sql, int32_t lock = lock::kOptimistic) {
    auto rs = std::make_shared<Recordset>();
    rs->Open(sql, conn_, cursor::kDynamic, lock);
    return rs;
  }

  // The text is a bare table name, which kTable makes Open take as a table instead of a statement.
  // Tests that change an existing row call MoveFirst before they touch it.
  RecordsetRef table(const std::string& name) {
    auto rs = std::make_shared<Recordset>();
    rs->Open(name, conn_, cursor::kKeyset, lock::kOptimistic, command_type::kTable);
    return rs;
  }

  // Declared before conn_, so it is destroyed after it: members go in reverse order, and the
  // connection is let go while the database object still exists.
  testing::EmbeddedDatabase db_;
  ConnectionRef conn_;
};

TEST_F(RecordsetTest, ReadsDeclaredTypes) {
  auto rs = query("SELECT oid, nome, nascido, peso, filhos, foto FROM pessoa_t WHERE oid = 1", lock::kReadOnly);
  ASSERT_FALSE(rs->IsEOF());
  // The expected variants follow the declared column types: INTEGER gives 32 bits, SMALLINT 16
  // bits, FLOAT a double, DATETIME a date. The field is asked for in upper case although the query
  // names it in lower case.
  EXPECT_EQ(rs->Field("OID"), Variant(int32_t{1}));
  EXPECT_EQ(rs->Field("nome"), Variant("Ana"));
  EXPECT_EQ(rs->Field("nascido").type(), VarType::Date);
  EXPECT_EQ(date::to_text(rs->Field("nascido").as_date()), "29/02/1980");
  EXPECT_EQ(rs->Field("peso"), Variant(61.5));
  EXPECT_EQ(rs->Field("filhos"), Variant(int16_t{2}));
  EXPECT_TRUE(rs->Field("foto").is_null());
  // count(*) has no declared column type to go by, yet a small count must still arrive as a 32-bit
  // integer.
  auto counted = query("SELECT count(*) AS n FROM pessoa_t", lock::kReadOnly);
  EXPECT_EQ(counted->Field("n"), Variant(int32_t{2}));
}

TEST_F(RecordsetTest, EmptyResultIsAtEofAtOnce) {
  auto rs = query("SELECT * FROM pessoa_t WHERE oid = 99");
  EXPECT_TRUE(rs->IsEOF());
  EXPECT_TRUE(rs->IsBOF());
  // With no row to stand on, reading, writing and moving forward all raise the same error;
  // MoveNext at the end is not silently ignored.
  EXPECT_EQ(error_number([&] { rs->Field("nome"); }), err::kNoCurrentRecord);
  EXPECT_EQ(error_number([&] { rs->SetField("nome", Variant("x")); }), err::kNoCurrentRecord);
  EXPECT_EQ(error_number([&] { rs->MoveNext(); }), err::kNoCurrentRecord);
}

TEST_F(RecordsetTest, NoStatementStaysOpenAfterOpen) {
  auto rs = query("SELECT * FROM pessoa_t", lock::kReadOnly);
  // A truncating checkpoint succeeds only when no reader holds a snapshot.
  sqlite3* other = nullptr;
  // A second, raw connection plays the other user. It sets no busy timeout, so a lock left behind
  // by the record set would show at once as a result other than SQLITE_OK.
  ASSERT_EQ(sqlite3_open(db_.path().c_str(), &other), SQLITE_OK);
  int log = -1, done = -1;
  EXPECT_EQ(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log, &done), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM pessoa_t; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Both rows have just been deleted in the file, so the count and the name can only come from the
  // copy that Open read into memory.
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->Field("nome"), Variant("Ana"));
}

TEST_F(RecordsetTest, TableAddNewInsertsAndFillsTheRowId) {
  auto rs = table("pessoa_t");
  rs->AddNew();
  rs->SetField("nome", Variant("Caio"));
  // Texts are converted by the type of the column: the date is read day first, so 05/03/2009 is
  // stored as 2009-03-05, and the decimal comma of 70,25 becomes a point.
  rs->SetField("nascido", Variant("05/03/2009 14:07:09"));
  rs->SetField("peso", Variant("70,25"));
  rs->Update();
  // oid was never set. The engine gives the new row the highest key plus one, here 3 after 1 and
  // 2, and Update brings it back into the current row.
  EXPECT_EQ(rs->Field("oid"), Variant(int32_t{3}));
  EXPECT_EQ(rs->Field("nome"), Variant("Caio"));
  rs->Close();
  EXPECT_EQ(query_text(db_, "SELECT nascido || '|' || peso FROM pessoa_t WHERE oid = 3"), "2009-03-05 14:07:09|70.25");
}

TEST_F(RecordsetTest, ATableRecordSetSeesColumnsAddedElsewhere) {
  table("pessoa_t")->Close();  // the table's description is now kept by the session
  // The column is added outside conn_, so the description its session keeps is now out of date. If
  // the second open relied on it, setting apelido would fail as an unknown field.
  exec_sql(db_, "ALTER TABLE pessoa_t ADD COLUMN apelido VARCHAR(20)");
  auto rs = table("pessoa_t");
  rs->AddNew();
  rs->SetField("nome", Variant("Duda"));
  rs->SetField("apelido", Variant("D"));
  rs->Update();
  rs->Close();
  EXPECT_EQ(query_text(db_, "SELECT apelido FROM pessoa_t WHERE nome = 'Duda'"), "D");
}

TEST_F(RecordsetTest, WritesAreConvertedAndRefusedWhenTheTypeRefuses) {
  auto rs = table("pessoa_t");
  rs->AddNew();
  rs->SetField("oid", Variant(int32_t{10}));
  // Conversion happens in SetField, so a bad value is reported where it is set and not at Update.
  // 40000 is over the 32767 a SMALLINT holds, which is an overflow; a text that is no number and a
  // day that does not exist are type mismatches.
  EXPECT_EQ(error_number([&] { rs->SetField("peso", Variant("pesado")); }), err::kTypeMismatch);
  EXPECT_EQ(error_number([&] { rs->SetField("filhos", Variant(int32_t{40000})); }), err::kOverflow);
  EXPECT_EQ(error_number([&] { rs->SetField("nascido", Variant("31/02/2009")); }), err::kTypeMismatch);
  EXPECT_EQ(error_number([&] { rs->SetField("nada", Variant(1)); }), err::kItemNotFound);
  rs->Close();  // the pending row is dropped
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM pessoa_t"), "2");
}

TEST_F(RecordsetTest, UpdateFindsTheRowByItsKey) {
  auto rs = query("SELECT * FROM pessoa_t WHERE oid = 2");
  rs->SetField("nome", Variant("Beatriz"));
  // The record set shows the new value before Update has written it.
  EXPECT_EQ(rs->Field("nome"), Variant("Beatriz"));
  rs->Update();
  rs->Close();
  EXPECT_EQ(query_text(db_, "SELECT nome FROM pessoa_t WHERE oid = 2"), "Beatriz");
  EXPECT_EQ(query_text(db_, "SELECT nome FROM pessoa_t WHERE oid = 1"), "Ana");
}

TEST_F(RecordsetTest, UpdateOfARowThatIsGoneFails) {
  auto rs = query("SELECT * FROM pessoa_t WHERE oid = 2");
  // The row vanishes after it was read. SetField still works on the copy in memory; only Update,
  // finding no row with that key, can notice. The final count of 1 shows that the row was not
  // inserted again.
  exec_sql(db_, "DELETE FROM pessoa_t WHERE oid = 2");
  rs->SetField("nome", Variant("Beatriz"));
  EXPECT_EQ(error_number([&] { rs->Update(); }), err::kRowNotFound);
  rs->Cancel();
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM pessoa_t"), "1");
}

// A query record set whose columns hold no key changes exactly the row it read: its row ids are
// read with the rows (hidden from Fields), also through a join, and a row it cannot tell from
// the others is not written at all.
TEST_F(RecordsetTest, UpdateWithoutTheKeyChangesExactlyTheRowRead) {
  // Row 3 gets the same name as row 1, so an update that searched by the old value of nome would
  // change both.
  exec_sql(db_, "INSERT INTO pessoa_t (oid, nome) VALUES (3, 'Ana'); INSERT INTO nota VALUES (3, 'c');");
  auto rs = query("select nome from pessoa_t where oid = 3");
  EXPECT_EQ(rs->Fields()->Count(), 1);
  EXPECT_EQ(error_number([&] { rs->Field("rowid"); }), err::kItemNotFound);
  rs->SetField("nome", Variant("Ana Clara"));
  rs->Update();
  rs->Close();
  EXPECT_EQ(query_text(db_, "SELECT group_concat(oid || nome, ',') FROM (SELECT * FROM pessoa_t ORDER BY oid)"),
            "1Ana,2Bia,3Ana Clara");

  auto joined = query("SELECT p.nome, n.texto FROM pessoa_t p JOIN nota n ON n.ritem = p.oid WHERE p.oid = 3");
  // Each Update changes a column of another table of the join: texto must go to nota and nome to
  // pessoa_t, and only to the rows that were joined.
  joined->SetField("texto", Variant("z"));
  joined->Update();
  joined->SetField("nome", Variant("Ana C."));
  joined->Update();
  joined->Close();
  EXPECT_EQ(query_text(db_, "SELECT group_concat(ritem || texto, ',') FROM (SELECT * FROM nota ORDER BY ritem, texto)"),
            "1a,1a,2b,3z");
  EXPECT_EQ(query_text(db_, "SELECT nome FROM pessoa_t WHERE oid = 1"), "Ana");
  EXPECT_EQ(query_text(db_, "SELECT nome FROM pessoa_t WHERE oid = 3"), "Ana C.");

  // The two matching rows are equal in every column, so only their row ids tell them apart; one
  // must survive the Delete.
  auto gone = query("SELECT texto FROM nota WHERE ritem = 1");
  gone->Delete();
  gone->Close();
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM nota WHERE ritem = 1"), "1");
}

TEST_F(RecordsetTest, ARowThatCannotBeToldApartIsNotWritten) {
  exec_sql(db_, "INSERT INTO pessoa_t (oid, nome) VALUES (3, 'Ana')");
  // In each shape a result row does not lead back to one table row: DISTINCT merges rows 1 and 3,
  // the second reads the same table twice, the third is a UNION, and the last is an aggregate.
  for (const char* sql : {"SELECT DISTINCT nome FROM pessoa_t WHERE nome = 'Ana'",
                          "SELECT a.nome FROM pessoa_t a, pessoa_t b WHERE a.oid = b.oid AND a.oid = 3",
                          "SELECT nome FROM pessoa_t WHERE oid = 3 UNION SELECT 'x'",
                          "SELECT max(nome) AS nome FROM pessoa_t"}) {
    auto rs = query(sql);
    ASSERT_FALSE(rs->IsEOF()) << sql;
    // Setting the field is accepted; the refusal comes from Update, before anything is written.
    rs->SetField("nome", Variant("Outra"));
    const ComError e = testing::raised([&] { rs->Update(); });
    EXPECT_EQ(e.number(), err::kNotUpdatable) << sql;
    rs->Cancel();
    rs->Close();
  }
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM pessoa_t WHERE nome = 'Outra'"), "0");
}

// Field names match without regard to case for every letter, as the text functions map them.
TEST_F(RecordsetTest, FieldNamesMatchAccentedLettersWithoutCase) {
  exec_sql(db_, "CREATE TABLE t_acento (\"Código\" TEXT, \"Ação\" INTEGER); INSERT INTO t_acento VALUES ('X1', 7);");
  auto rs = query("SELECT * FROM t_acento", lock::kReadOnly);
  EXPECT_EQ(rs->Field("CÓDIGO"), Variant("X1"));
  EXPECT_EQ(rs->Field("código"), Variant("X1"));
  EXPECT_EQ(rs->Field("AÇÃO"), Variant(int32_t{7}));
  EXPECT_EQ(rs->Fields()->Item(Variant("cÓdIgO"))->Name(), "Código");
  // Only case is ignored, not accents: CODIGO without its accent is another name.
  EXPECT_EQ(error_number([&] { rs->Field("CODIGO"); }), err::kItemNotFound);
  auto t = table("t_acento");
  t->MoveFirst();
  t->SetField("AÇÃO", Variant(8));
  t->Update();
  t->Close();
  EXPECT_EQ(query_text(db_, "SELECT \"Ação\" FROM t_acento"), "8");
}

// A NUL character ends the text for the engine; such a statement is refused at once instead
// of leaving part of it unread (which made the batch loop spin for ever).
TEST_F(RecordsetTest, AStatementWithANulCharacterIsRefused) {
  // The lengths are given because a string built from the bare literal would stop at the first
  // NUL. 14 is the 13 characters of the statement plus its NUL; 24 also takes in the literal's own
  // terminator.
  for (const std::string& sql : {std::string("SELECT 1 AS a\0", 14), std::string("SELECT 1 AS a;\0SELECT 2", 24),
                                std::string("\0", 1)}) {
    const ComError e = testing::raised([&] { conn_->Execute(sql); });
    EXPECT_EQ(e.number(), err::kStatementRefused);
    EXPECT_NE(e.description().find("NUL"), std::string::npos) << e.description();
    EXPECT_EQ(error_number([&] { query(sql); }), err::kStatementRefused);
  }
  // The refusals leave the connection usable.
  EXPECT_EQ(conn_->Execute("SELECT 1 AS a")->Field("a"), Variant(int32_t{1}));
}

TEST_F(RecordsetTest, ATableWithoutKeyChangesExactlyTheRowRead) {
  auto rs = query("SELECT ritem, texto FROM nota WHERE ritem = 1");
  rs->SetField("texto", Variant("z"));
  rs->Update();
  rs->Close();
  // One of the two equal rows became z and the other kept its a, hence az.
  EXPECT_EQ(query_text(db_, "SELECT group_concat(texto, '') FROM (SELECT texto FROM nota WHERE ritem = 1 ORDER BY texto)"), "az");
  auto t = table("nota");
  t->MoveFirst();
  t->Delete();
  t->Close();
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM nota"), "2");
}

TEST_F(RecordsetTest, ReadOnlyAndClosedRecordSets) {
  auto rs = query("SELECT * FROM pessoa_t", lock::kReadOnly);
  EXPECT_EQ(error_number([&] { rs->SetField("nome", Variant("x")); }), err::kNotUpdatable);
  EXPECT_EQ(error_number([&] { rs->AddNew(); }), err::kNotUpdatable);
  rs->Close();
  EXPECT_EQ(rs->State(), state::kClosed);
  // After Close even asking for the end raises an error, and so does a second Close.
  EXPECT_EQ(error_number([&] { rs->IsEOF(); }), err::kObjectClosed);
  EXPECT_EQ(error_number([&] { rs->Close(); }), err::kObjectClosed);
}

TEST_F(RecordsetTest, NavigationAndMaxRecords) {
  auto rs = std::make_shared<Recordset>();
  // The limit has to be set before Open; on an open record set it is refused, as checked below.
  rs->MaxRecords(1);
  rs->Open("SELECT nome FROM pessoa_t ORDER BY oid", conn_, cursor::kStatic, lock::kReadOnly);
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(error_number([&] { rs->MaxRecords(5); }), err::kObjectOpen);
  auto all = query("SELECT nome FROM pessoa_t ORDER BY oid", lock::kReadOnly);
  std::string names;
  while (!all->IsEOF()) {
    names += to_text(all->Field("nome"));
    all->MoveNext();
  }
  EXPECT_EQ(names, "AnaBia");
  // The loop left the record set past its last row; it can still go back from there.
  all->MoveLast();
  EXPECT_EQ(all->Field("nome"), Variant("Bia"));
  all->MovePrevious();
  EXPECT_EQ(all->Field("nome"), Variant("Ana"));
}

TEST_F(RecordsetTest, StatementsWithoutRowsLeaveTheRecordSetClosed) {
  auto rs = query("UPDATE pessoa_t SET peso = 1");
  EXPECT_EQ(rs->State(), state::kClosed);
  int64_t affected = 0;
  // Execute returns a null pointer for a statement without rows, where a record set object stays
  // closed; the number of changed rows comes back through the second argument.
  EXPECT_EQ(conn_->Execute("UPDATE pessoa_t SET peso = 2", &affected), nullptr);
  EXPECT_EQ(affected, 2);
}

TEST_F(RecordsetTest, TransactionsRollBack) {
  conn_->BeginTrans();
  conn_->Execute("DELETE FROM pessoa_t");
  conn_->RollbackTrans();
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM pessoa_t"), "2");
  // The rollback ended the transaction, so there is none left to commit.
  EXPECT_EQ(error_number([&] { conn_->CommitTrans(); }), err::kNotAllowedInContext);
}

TEST_F(RecordsetTest, CommandsBindParametersInOrder) {
  auto cmd = std::make_shared<Command>();
  cmd->ActiveConnection(conn_);
  cmd->CommandType(command_type::kText);
  cmd->CommandText("SELECT oid FROM pessoa_t WHERE nome = ? OR nome = ?");
  // Bound as a value, this whole text is compared with nome and matches nobody. Pasted into the
  // statement, its quote would end the literal and OR 1=1 would return both people. The single row
  // found comes from the second parameter.
  cmd->Parameters()->Append(cmd->CreateParameter("a", data_type::kVarChar, direction::kInput, 60, Variant("Bia' OR 1=1 --")));
  cmd->Parameters()->Append(cmd->CreateParameter("b", data_type::kVarChar, direction::kInput, 60, Variant("Bia")));
  auto rs = cmd->Execute();
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Field("oid"), Variant(int32_t{2}));
}

TEST_F(RecordsetTest, ClosedConnection) {
  conn_->Close();
  EXPECT_EQ(conn_->State(), state::kClosed);
  // The error depends on who is asked: the closed connection itself reports a closed object, while
  // a record set opened on it reports an invalid connection.
  EXPECT_EQ(error_number([&] { conn_->Execute("SELECT 1"); }), err::kObjectClosed);
  EXPECT_EQ(error_number([&] { query("SELECT 1"); }), err::kConnectionInvalid);
  EXPECT_EQ(error_number([&] { conn_->Close(); }), err::kObjectClosed);
}

TEST(Connection, MissingFileAndUnknownProvider) {
  Connection c;
  c.ConnectionString("Provider=SQLite;Data Source=/nonexistent/x.db");
  // Setting the string raises nothing; both failures come from Open, with different numbers for a
  // file that cannot be reached and a provider that is not known.
  EXPECT_EQ(error_number([&] { c.Open(); }), err::kCannotConnect);
  Connection d;
  d.ConnectionString("Provider=Nada;Data Source=x");
  EXPECT_EQ(error_number([&] { d.Open(); }), err::kProviderNotFound);
}

}  // namespace
}  // namespace nexolum::db

namespace nexolum::db {
namespace {

// On this engine a stored procedure is a row of procedimento whose corpo is a batch of statements.
// Execute finds it by name, runs it with the input parameters, and fills an output parameter from
// the column of the same name without its @.
TEST(StoredProcedure, OutputParameterComesFromTheLastRow) {
  testing::EmbeddedDatabase db;
  testing::exec_sql(db,
                    "CREATE TABLE IF NOT EXISTS procedimento (nome TEXT PRIMARY KEY COLLATE NOCASE, corpo TEXT NOT NULL);"
                    "CREATE TABLE contador_t (valor INTEGER NOT NULL); INSERT INTO contador_t VALUES (10);"
                    "INSERT OR REPLACE INTO procedimento VALUES ('avanca', "
                    "'UPDATE contador_t SET valor = valor + coalesce(@passo, 1); SELECT valor AS novo FROM contador_t;');");
  auto conn = std::make_shared<Connection>();
  conn->ConnectionString(db.connection_string());
  conn->Open();
  auto cmd = std::make_shared<Command>();
  cmd->ActiveConnection(conn);
  cmd->CommandType(command_type::kStoredProc);
  // The name is stored in lower case; the nome column compares without regard to case, so the
  // upper-case call still finds it.
  cmd->CommandText("AVANCA");
  cmd->Parameters()->Append(cmd->CreateParameter("@passo", data_type::kInteger, direction::kInput, 0, Variant(int32_t{5})));
  cmd->Parameters()->Append(cmd->CreateParameter("@novo", data_type::kInteger, direction::kOutput, 0));
  cmd->Execute();
  // The counter starts at 10 and @passo adds 5, so the closing SELECT returns novo as 15. A Null
  // @passo would have added 1.
  EXPECT_EQ(cmd->Parameters()->Item(Variant("@novo"))->Value(), Variant(int32_t{15}));
  cmd->CommandText("nada");
  try {
    cmd->Execute();
    // Reached only if the unknown name raises nothing, which must fail the test.
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.description(), "Could not find stored procedure 'nada'.");
  }
}

}  // namespace
}  // namespace nexolum::db
