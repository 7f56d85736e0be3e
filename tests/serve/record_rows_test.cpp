// The row writer of list pages: the template's fields filled from each row of a record set, each
// value escaped as esc() escapes it, and the record set left at its end.
#include "record_rows.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixtures.h"
#include "nexolum/frame/factory.h"
#include "nexolum/frame/convert.h"

namespace quorvane::serve {
namespace {

using nexolum::Variant;

// Runs `body` with a record set of two rows (with Nulls, markup, a date and a decimal) on a new
// thread, whose Conn is configured from this test's database.
void with_rows(const std::function<void(nexolum::Dispatch& conn)>& body) {
  nexolum::testing::TestDatabase db;
  nexolum::testing::exec_sql(db, "CREATE TABLE t (n INTEGER, nome TEXT, quando TIMESTAMP, valor FLOAT)");
  nexolum::testing::exec_sql(db, "INSERT INTO t VALUES (1, '<b>Loja</b> & \"Cia\"', '2024-05-06 10:11:12', 2.5), "
                                 "(2, NULL, '2024-05-07 00:00:00', NULL)");
  nexolum::testing::on_new_thread([&] {
    nexolum::testing::RequestScope request(db);
    nexolum::ObjectRef main = nexolum::CreateObject("Nexolum.CMain");
    nexolum::ObjectRef conn = main->get("CConn").as_object();
    conn->call("OpenConn");
    body(*conn);
  });
}

nexolum::ObjectRef query(nexolum::Dispatch& conn) {
  return conn.call("RunSQL", {Variant("SELECT n, nome, quando, valor FROM t ORDER BY n")}).as_object();
}

TEST(RecordRows, FillsEachRowAndEscapesEveryValueAsEscDoes) {
  with_rows([](nexolum::Dispatch& conn) {
    auto rs = query(conn);
    std::string written;
    write_rows(*rs, RowTemplate("<tr id=\"r{n}\"><td>{NOME}</td><td>{quando}</td><td>{valor}</td><td>{{n}}</td></tr>"),
               [&](const std::string& text) { written += text; });
    EXPECT_EQ(written,
              "<tr id=\"r1\"><td>&lt;b&gt;Loja&lt;/b&gt; &amp; &quot;Cia&quot;</td><td>06/05/2024 10:11:12</td><td>2,5</td>"
              "<td>{n}</td></tr>"
              "<tr id=\"r2\"><td></td><td>07/05/2024</td><td></td><td>{n}</td></tr>");
    EXPECT_EQ(rs->get("EOF"), Variant(true));
  });
}

TEST(RecordRows, AFieldTheRecordSetLacksFailsAfterWhatTheRowWroteBeforeIt) {
  with_rows([](nexolum::Dispatch& conn) {
    auto rs = query(conn);
    std::string written;
    EXPECT_THROW(write_rows(*rs, RowTemplate("[{n}{nada}]"), [&](const std::string& t) { written += t; }),
                 nexolum::ComError);
    EXPECT_EQ(written, "[1");
  });
}

TEST(RowTemplate, RefusesAnOpenFieldOrOneWithoutAName) {
  for (const char* text : {"<td>{nome</td>", "<td>{}</td>", "{"}) {
    try {
      RowTemplate row(text);
      ADD_FAILURE() << text;
    } catch (const nexolum::ComError& e) {
      EXPECT_EQ(e.number(), nexolum::err::kInvalidCall) << text;
    }
  }
  EXPECT_NO_THROW(RowTemplate("no fields, }} and {{ braces"));
}

}  // namespace
}  // namespace quorvane::serve
