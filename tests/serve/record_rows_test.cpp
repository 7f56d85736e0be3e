// The row writer of list pages: the template's fields filled from each row of a record set, each
// value escaped as esc() escapes it, and the record set left at its end.
#include "record_rows.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "nexolum/frame/factory.h"
#include "nexolum/frame/convert.h"

namespace quorvane::serve {
namespace {

using nexolum::Variant;

class RecordRows : public ::testing::Test {
 protected:
  void SetUp() override {
    nexolum::testing::exec_sql(db_, "CREATE TABLE t (n INTEGER, nome TEXT, quando DATETIME, valor FLOAT)");
    nexolum::testing::exec_sql(db_, "INSERT INTO t VALUES (1, '<b>Loja</b> & \"Cia\"', '2024-05-06 10:11:12', 2.5), "
                                    "(2, NULL, '2024-05-07 00:00:00', NULL)");
    main_ = nexolum::CreateObject("Nexolum.CMain");
    conn_ = main_->get("CConn").as_object();
    conn_->call("OpenConn");
  }
  nexolum::ObjectRef query() { return conn_->call("RunSQL", {Variant("SELECT n, nome, quando, valor FROM t ORDER BY n")}).as_object(); }

  nexolum::testing::TestDatabase db_;
  nexolum::testing::RequestScope request_{db_};
  nexolum::ObjectRef main_;
  nexolum::ObjectRef conn_;
};

TEST_F(RecordRows, FillsEachRowAndEscapesEveryValueAsEscDoes) {
  auto rs = query();
  std::string written;
  write_rows(*rs, RowTemplate("<tr id=\"r{n}\"><td>{NOME}</td><td>{quando}</td><td>{valor}</td><td>{{n}}</td></tr>"),
             [&](const std::string& text) { written += text; });
  EXPECT_EQ(written,
            "<tr id=\"r1\"><td>&lt;b&gt;Loja&lt;/b&gt; &amp; &quot;Cia&quot;</td><td>06/05/2024 10:11:12</td><td>2,5</td>"
            "<td>{n}</td></tr>"
            "<tr id=\"r2\"><td></td><td>07/05/2024</td><td></td><td>{n}</td></tr>");
  EXPECT_EQ(rs->get("EOF"), Variant(true));

}

TEST_F(RecordRows, AFieldTheRecordSetLacksFailsAfterTheRowsBeforeIt) {
  auto rs = query();
  std::string written;
  EXPECT_THROW(write_rows(*rs, RowTemplate("[{n}{n == 2 ? x : y}]"), [&](const std::string& t) { written += t; }),
               nexolum::ComError);
  EXPECT_EQ(written, "[1");  // what was written before the failure stays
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
