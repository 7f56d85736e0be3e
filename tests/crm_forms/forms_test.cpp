// Additional-data form fields written by a CRM of a page request: the end of a free input for
// every type code, the object-list query with its INTO clause dropped, texts that would break
// the page, and the record-set members the operations leave empty.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "nexolum/frame/factory.h"
#include "quorvane/crm/crm.h"

namespace quorvane {
namespace {

using nexolum::testing::exec_sql;
using nexolum::testing::query_text;
using nexolum::testing::raised;

constexpr std::string_view kNumberEnd = " onblur=\"ChecaNumero(this)\">";
constexpr std::string_view kDateEnd = " onkeyup=\"Data_Tecla_Pressionada(this)\" onblur=\"Data_Perdeu_foco(this,false)\">";
constexpr std::string_view kBirthDateEnd =
    " onblur='vbscript: if not IsBirthDate(window.event.srcElement.value) then : alert(\"Data inválida!\") : "
    "window.event.srcElement.value = \"\" : end if'>";

class FormsTest : public ::testing::Test {
 protected:
  FormsTest() : request_(db_) {
    crm_ = std::dynamic_pointer_cast<CRM>(nexolum::CreateObject("Quorvane.CRM"));
    crm_->NexConn()->OpenConn();
  }
  ~FormsTest() override { crm_->NexConn()->CloseConn(); }

  void sql(const std::string& statement) { exec_sql(db_, statement); }
  // What the calls made so far wrote into the page, and forget it.
  std::string written() {
    const std::string all = request_.context().response()->text();
    std::string out = all.substr(seen_);
    seen_ = all.size();
    return out;
  }

  nexolum::testing::TestDatabase db_;
  nexolum::testing::RequestScope request_;
  std::shared_ptr<CRM> crm_;
  size_t seen_ = 0;
};

struct FreeInput {
  int32_t definition;
  int32_t rtipo;
  std::string_view end;
};
std::ostream& operator<<(std::ostream& out, const FreeInput& c) {
  return out << "definition " << c.definition << " of type " << c.rtipo;
}

class FreeInputEnd : public FormsTest, public ::testing::WithParamInterface<FreeInput> {};

// A definition without an object list is a text input whose tag ends by the value column of
// its type; the birth date gets its own check only as a date.
TEST_P(FreeInputEnd, FollowsTheTypeCode) {
  const FreeInput c = GetParam();
  if (c.definition == 16353) {
    sql("UPDATE dadoadicional SET rtipo = " + std::to_string(c.rtipo) + " WHERE oid = 16353");
  } else {
    sql("INSERT INTO dadoadicional (oid, rtipo, valor, rlista, ritem, visivel) VALUES (" +
        std::to_string(c.definition) + ", " + std::to_string(c.rtipo) + ", 'Campo', 7, 500, 1)");
  }
  crm_->Aditivo_Escrever(c.definition, 4, false, "12", "");
  EXPECT_EQ(written(), "<td align=left><input type=text size=20 name=\"ADITIVO_VALOR4\"  value=\"12\"" +
                           std::string(c.end) + "</td>\r\n");
}

INSTANTIATE_TEST_SUITE_P(TypeCodes, FreeInputEnd,
                         ::testing::Values(FreeInput{600, 1013, ">"}, FreeInput{601, 1014, kNumberEnd},
                                           FreeInput{602, 1015, kDateEnd}, FreeInput{603, 1016, kNumberEnd},
                                           FreeInput{604, 1130, kNumberEnd}, FreeInput{605, 27460, kNumberEnd},
                                           FreeInput{606, 9999, ">"}, FreeInput{16353, 1015, kBirthDateEnd},
                                           FreeInput{16353, 1013, ">"}, FreeInput{16353, 1014, kNumberEnd}));

struct ListQuery {
  std::string stored;  // especificacao, as the administrator wrote it
  std::string names;   // the choices written, in order
};
std::ostream& operator<<(std::ostream& out, const ListQuery& c) { return out << c.stored; }

class ObjectListQuery : public FormsTest, public ::testing::WithParamInterface<ListQuery> {};

// "INTO" (upper case) and what follows it up to the character before "FROM" are dropped before
// the query runs; other texts run as stored.
TEST_P(ObjectListQuery, RunsWithoutItsIntoClause) {
  sql("INSERT INTO item (OID, NOME) VALUES (900010, 'Norte'), (900011, 'Sul')");
  sql("INSERT INTO dadoadicional (oid, rtipo, valor, rlista) VALUES (610, 1016, 'Zona', 700)");
  sql("INSERT INTO listadeobjetos (oid, especificacao) VALUES (700, '" + GetParam().stored + "')");
  crm_->Aditivo_Escrever(610, 1, false, "", "");
  std::string names;
  const std::string out = written();
  for (size_t at = out.find("\">"); at != std::string::npos; at = out.find("\">", at + 1)) {
    names += out.substr(at + 2, out.find('<', at) - at - 2) + ";";
  }
  EXPECT_EQ(names, GetParam().names) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Queries, ObjectListQuery,
    ::testing::Values(
        ListQuery{"SELECT oid, nome FROM item WHERE oid > 900000 ORDER BY nome", "Norte;Sul;"},
        ListQuery{"SELECT oid, nome INTO #escolhas FROM item WHERE oid > 900000 ORDER BY nome DESC", "Sul;Norte;"},
        // The character before FROM is kept, whatever it is.
        ListQuery{"SELECT oid, nome INTO t\nFROM item WHERE oid > 900000 ORDER BY oid", "Norte;Sul;"},
        ListQuery{"SELECT oid, ''ção'' || nome AS nome INTO t FROM item WHERE oid = 900011", "çãoSul;"},
        // Lower-case "into" is not cut.
        ListQuery{"select oid, nome from item where nome not like ''%into%'' and oid > 900000 order by oid",
                  "Norte;Sul;"}));

TEST_F(FormsTest, AnIntoWithoutFromFailsWithTheOperationsSource) {
  sql("INSERT INTO dadoadicional (oid, rtipo, valor, rlista) VALUES (610, 1016, 'Zona', 700), (611, 1016, 'X', 701)");
  sql("INSERT INTO listadeobjetos (oid, especificacao) VALUES (700, 'SELECT 1 AS oid, ''a'' AS nome INTO t'), "
      "(701, 'FROM x INTO y')");
  for (int32_t definition : {610, 611}) {
    const nexolum::ComError e = raised([&] { crm_->Aditivo_Escrever(definition, 1, true, "", ""); });
    EXPECT_EQ(e.number(), 5);
    EXPECT_EQ(e.source(), "Quorvane.CRM.Aditivo_Escrever");
    // The label was written before the list's query was read.
    EXPECT_EQ(written().substr(0, 6), "<tr>\r\n");
    EXPECT_EQ(crm_->rs(), nullptr);
    EXPECT_EQ(crm_->rs2(), nullptr);
  }
}

// Stored labels and choices and the caller's value reach the browser as the same text, without
// ending an attribute or opening a tag; ConcatHtml stays markup.
TEST_F(FormsTest, TextsThatWouldBreakThePageAreEscaped) {
  sql("INSERT INTO dadoadicional (oid, rtipo, valor, rlista) VALUES (620, 1013, 'Sócio <b>\"A&B\"</b>', 7), "
      "(621, 1016, 'Lista', 700)");
  sql("INSERT INTO listadeobjetos (oid, especificacao) VALUES (700, "
      "'SELECT ''x\"><script>'' AS oid, ''O''''Brien <i>'' AS nome UNION ALL SELECT ''5'', NULL')");
  crm_->Aditivo_Escrever(620, 1, true, "\"><script>alert(1)</script>", "onchange=\"f(this)\"");
  EXPECT_EQ(written(),
            "<tr>\r\n<td><b>Sócio &lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;<input type = \"hidden\" "
            "name=\"ADITIVO_DEFINICAO1\" value = \"620\"></td>\r\n<td align=left><input type=text size=20 "
            "name=\"ADITIVO_VALOR1\" onchange=\"f(this)\" value=\"&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\">"
            "</td>\r\n</tr>\r\n");
  crm_->Aditivo_Escrever(621, 2, false, "x\"><script>", "");
  EXPECT_EQ(written(),
            "<select size=1 name=ADITIVO_VALOR2  >\r\n"
            "<option value=\"x&quot;&gt;&lt;script&gt;\" selected>O&#39;Brien &lt;i&gt;</option>\r\n"
            "<option value=\"5\"></option>\r\n</select>");
}

// A list whose query lacks a column, or fails, ends the call with the markup written so far.
TEST_F(FormsTest, AnObjectListWithoutNomeFailsAfterItsFirstOption) {
  sql("INSERT INTO dadoadicional (oid, rtipo, valor, rlista) VALUES (630, 1016, 'L', 700), (631, 1016, 'M', 701)");
  sql("INSERT INTO listadeobjetos (oid, especificacao) VALUES (700, 'SELECT 3 AS oid, 4 AS nomes'), "
      "(701, 'SELECT oid, nome FROM tabela_que_nao_existe')");
  nexolum::ComError e = raised([&] { crm_->Aditivo_Escrever(630, 1, false, "", ""); });
  EXPECT_EQ(e.number(), 3265);
  EXPECT_EQ(e.source(), "Quorvane.CRM.Aditivo_Escrever");
  EXPECT_EQ(written(), "<select size=1 name=ADITIVO_VALOR1  >\r\n<option value=\"3\"");
  e = raised([&] { crm_->Aditivo_Escrever(631, 1, false, "", ""); });
  EXPECT_EQ(e.number(), nexolum::err::kStatementRefused);
  EXPECT_EQ(e.source(), "Quorvane.CRM.Aditivo_Escrever");
  EXPECT_EQ(written(), "");
}

// A value saved for a definition whose type changed moves to the new column; the row keeps its
// OID, and further rows of the same item and definition stay as they are.
TEST_F(FormsTest, AlterarAditivoRewritesTheFirstRowInPlace) {
  sql("INSERT INTO dadoadicional (oid, rtipo) VALUES (640, 1015)");
  sql("INSERT INTO aditivo (OID, RITEM, RDEFINICAO, SVALOR, DTVALOR) VALUES (900100, 5, 640, 'velho', "
      "'2001-02-03 00:00:00'), (900101, 5, 640, 'outro', NULL)");
  EXPECT_EQ(crm_->Alterar_Aditivo(5, 640, "05/03/2009", true), "0");
  EXPECT_EQ(query_rows(db_, "SELECT OID, DTVALOR, SVALOR FROM aditivo WHERE OID = 900100"), "900100|2009-03-05 00:00:00|NULL");
  EXPECT_EQ(query_text(db_, "SELECT SVALOR FROM aditivo WHERE OID = 900101"), "outro");
  sql("UPDATE dadoadicional SET rtipo = 1013 WHERE oid = 640");
  EXPECT_EQ(crm_->Alterar_Aditivo(5, 640, "texto", true), "0");
  EXPECT_EQ(query_rows(db_, "SELECT SVALOR, DTVALOR FROM aditivo WHERE OID = 900100"), "texto|NULL");
  EXPECT_EQ(crm_->Aditivo_Ver(5, 640), "texto");
  EXPECT_EQ(crm_->rs(), nullptr);
}

}  // namespace
}  // namespace quorvane
