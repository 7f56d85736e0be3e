// Values between components and scripts, both ways, and calls of component members by name.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "nexolum/main/cmain.h"
#include "nexolum/frame/factory.h"
#include "script_support.h"

namespace quorvane::serve {
namespace {

using nexolum::Variant;
using nexolum::VarType;
using testing::eval;
using testing::eval_error;
using testing::Probe;

// Passes values between C++ components and Duktape scripts and checks them on both sides. Most
// tests use a Probe that scripts see as the global p: a value enters a script through with_value()
// or as the result of a member, and the script's last value comes back from eval() as a Variant.
// Errors raised by members are caught inside the script and compared by number. The last test does
// the same with the real components on an embedded database.
class JsValues : public ::testing::Test {
 protected:
  void SetUp() override { testing::put_global(heap_, "p", std::make_shared<Probe>()); }
  // `v` handed to the script as global `v`, then `expr` evaluated.
  Variant with_value(const Variant& v, const std::string& expr) {
    // Leaves the value on top of the Duktape stack; the next call pops it into the global, so the
    // stack ends as it began.
    push_variant(heap_.context(), v);
    duk_put_global_string(heap_.context(), "v");
    return eval(heap_, expr);
  }
  // Made anew for each test, but kept between evaluations in one test, so a script can use what an
  // earlier one set.
  ScriptHeap heap_{ScriptLimits{}};
};

// Months count from 1 here and from 0 in scripts, so February is 2 here and getMonth() gives 1.
// The result is dereferenced unchecked, so the parts must form a real date.
nexolum::Date date_of(int y, int mo, int d, int h, int mi, int s) {
  return *nexolum::date::from_parts({y, mo, d, h, mi, s});
}

TEST_F(JsValues, ComponentValuesAsScriptsSeeThem) {
  struct Case {
    Variant value;
    const char* expr;  // true when the script sees the value right
  };
  // Empty and missing both become undefined, and null and nothing both become null, so a script
  // cannot tell them apart. The accented text has 11 bytes in UTF-8 but must count as 10
  // characters, with the accented one at index 5.
  const Case cases[] = {
      {Variant(), "v === undefined"},
      {Variant::missing(), "v === undefined"},
      {Variant::null(), "v === null"},
      {Variant(int16_t{-7}), "v === -7"},
      {Variant(int32_t{2147483647}), "v === 2147483647"},
      {Variant(uint8_t{255}), "v === 255"},
      {Variant(true), "v === true"},
      {Variant(false), "v === false"},
      {Variant(2.5), "v === 2.5"},
      {Variant("Relat\xc3\xb3rios"), "v.length === 10 && v.charAt(5) === '\\u00f3'"},
      {Variant(date_of(2024, 2, 29, 13, 5, 9)),
       "v instanceof Date && v.getFullYear() === 2024 && v.getMonth() === 1 && v.getDate() === 29 && "
       "v.getHours() === 13 && v.getMinutes() === 5 && v.getSeconds() === 9"},
      {Variant(nexolum::Bytes{1, 2, 255}), "v instanceof Uint8Array && v.length === 3 && v[2] === 255"},
      {Variant(nexolum::Array{Variant(1), Variant("a"), Variant(nexolum::Array{Variant::null()})}),
       "Array.isArray(v) && v[0] === 1 && v[1] === 'a' && v[2][0] === null"},
      {Variant::nothing(), "v === null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(with_value(c.value, c.expr), Variant(true)) << c.expr;
  }
}

TEST_F(JsValues, ScriptValuesAsComponentsSeeThem) {
  struct Case {
    const char* expr;
    const char* kinds;
  };
  // A whole number is a Long up to the 32-bit limits and a Double from 2147483648 on. An object
  // with a value property is a box and counts as what it holds; undefined is Missing as a bare
  // argument but Empty inside a box.
  const Case cases[] = {
      {"p.Kinds(3, -0, 2147483647, -2147483648)", "Long,Long,Long,Long"},
      {"p.Kinds(3.5, 2147483648, NaN, 1e300)", "Double,Double,Double,Double"},
      {"p.Kinds('x', '', true, null)", "String,String,Boolean,Null"},
      {"p.Kinds(1, undefined, 2)", "Long,Missing,Long"},
      {"p.Kinds(new Date(2020, 0, 1), [1, [2]], new Uint8Array(2), p)", "Date,Variant(),Byte(),Object"},
      {"p.Kinds({value: 1}, {value: undefined})", "Long,Empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(nexolum::to_text(eval(heap_, c.expr)), c.kinds) << c.expr;
}

TEST_F(JsValues, ValuesComeBackUnchanged) {
  EXPECT_EQ(eval(heap_, "p.Echo('a\\u00e7\\u00e3o')"), Variant("a\xc3\xa7\xc3\xa3o"));
  EXPECT_EQ(eval(heap_, "p.Echo(new Date(1999, 11, 31, 23, 59, 58))"), Variant(date_of(1999, 12, 31, 23, 59, 58)));
  EXPECT_EQ(eval(heap_, "p.Echo([1, 'b', true])"),
            Variant(nexolum::Array{Variant(1), Variant("b"), Variant(true)}));
  // The script takes the returned date apart itself: month 6 is July, so 2001 * 10000 + 7 * 100 +
  // 4 gives 20010704.
  EXPECT_EQ(eval(heap_, "var d = p.Echo(new Date(2001, 6, 4)); d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate()"),
            Variant(20010704));
}

TEST_F(JsValues, ValuesWithoutAComponentFormRaiseTypeMismatch) {
  // The array that contains itself must end in the error too, not in endless conversion.
  for (const char* expr : {"p.Echo(function () {})", "p.Echo({a: 1})", "var a = []; a.push(a); p.Echo(a)",
                           "p.Echo(new Date(NaN))"}) {
    // If nothing is raised, the script yields 'no error', so the comparison with 13 fails visibly.
    EXPECT_EQ(eval(heap_, std::string("try { ") + expr + "; 'no error' } catch (e) { e.number }"), Variant(13)) << expr;
  }
}

TEST_F(JsValues, ByReferenceArgumentsInABoxShowTheirChange) {
  // Scripts pass texts by value, so only a box gives the component a place to write its change
  // that the caller can read.
  EXPECT_EQ(eval(heap_, "var b = {value: 'before'}; p.Fill(b); b.value"), Variant("filled"));
  // A plain value is passed as well; the change then stays with the component.
  EXPECT_EQ(eval(heap_, "var s = 'before'; p.Fill(s); s"), Variant("before"));
  // The change is written back also when the member raises.
  EXPECT_EQ(eval(heap_, "var c = {value: 'x'}; try { p.Fill(c, true) } catch (e) {} c.value"), Variant("filled"));
}

TEST_F(JsValues, RaisedErrorsAreScriptExceptionsWithNumberSourceAndDescription) {
  EXPECT_EQ(eval(heap_, "try { p.Fill({value: ''}, true) } catch (e) { [e instanceof Error, e.number, e.source, e.description, e.message].join('|') }"),
            Variant("true|1001|Probe.Fill|falhou de prop\xc3\xb3sito|falhou de prop\xc3\xb3sito"));
  // The numbers tell the causes apart: 438 for a name the object lacks, 449 for a missing
  // argument, 13 for an argument of the wrong type.
  EXPECT_EQ(eval(heap_, "try { p.NoSuchMember() } catch (e) { e.number }"), Variant(438));
  EXPECT_EQ(eval(heap_, "try { p.Twice() } catch (e) { e.number }"), Variant(449));
  EXPECT_EQ(eval(heap_, "try { p.Twice('x') } catch (e) { e.number }"), Variant(13));
}

TEST_F(JsValues, MembersPropertiesAndDefaultValues) {
  EXPECT_EQ(eval(heap_, "p.Twice(21)"), Variant(42));
  EXPECT_EQ(eval(heap_, "p.twice(2)"), Variant(4));  // names compare without regard to case
  EXPECT_EQ(eval(heap_, "p.Name = 'novo'; p.Name"), Variant("novo"));
  // An object used as text gives its default value, here the Name set on the line before.
  EXPECT_EQ(eval(heap_, "String(p) + '|' + (p + '')"), Variant("novo|novo"));
  EXPECT_EQ(eval(heap_, "var c = p.Child(); c.Name + '|' + typeof c.Twice"), Variant("probe|function"));
  // The script language itself looks for these two names, as JSON.stringify does for toJSON, so
  // they must read as undefined instead of raising 438 like other unknown names.
  EXPECT_EQ(eval(heap_, "p.then === undefined && p.toJSON === undefined"), Variant(true));
  // Called without its object, the method has nothing to act on and raises 424.
  EXPECT_EQ(eval(heap_, "var f = p.Twice; try { f(1) } catch (e) { e.number }"), Variant(424));
}

TEST_F(JsValues, PropertiesAreValuesMethodsFunctionsAndUnknownNamesRaise) {
  struct Case {
    const char* expr;
    Variant expected;
  };
  // 'read' and 'written' appear only if the misspelt or read-only name fails to raise. The last
  // case guards look-ups shared by a class: the name must be found again, but the value must come
  // from each object.
  const Case cases[] = {
      {"typeof p.Name", Variant("string")},
      {"typeof p.Twice", Variant("function")},
      {"p.Name === p.name", Variant(true)},
      {"p.Name = 'outro'; p.Name", Variant("outro")},
      {"try { p.Nmae; 'read' } catch (e) { e.number }", Variant(438)},
      {"try { p.Nmae = 1; 'written' } catch (e) { e.number }", Variant(438)},
      {"try { p.Twice = 1; 'written' } catch (e) { e.number }", Variant(438)},
      // the same name read again on another object of the class
      {"var a = p.Child(), b = p.Child(); b.Name = 'b'; a.Name + '|' + b.Name", Variant("probe|b")},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(heap_, c.expr), c.expected) << c.expr;
}

TEST_F(JsValues, ObjectsLiveAsLongAsScriptsReachThem) {
  const int before = Probe::alive;
  eval(heap_, "var kept = p.Child(); for (var i = 0; i < 100; i++) p.Child(); true");
  // Objects with finalizers can need two passes: one to run the finalizer and the next to free the
  // memory.
  duk_gc(heap_.context(), 0);
  duk_gc(heap_.context(), 0);
  EXPECT_EQ(Probe::alive, before + 1);  // only `kept`
  {
    ScriptHeap other{ScriptLimits{}};
    testing::put_global(other, "q", std::make_shared<Probe>());
    eval(other, "var list = []; for (var i = 0; i < 10; i++) list.push(q.Child()); true");
    // The 11 are q itself and the ten children in the list.
    EXPECT_EQ(Probe::alive, before + 1 + 11);
  }
  EXPECT_EQ(Probe::alive, before + 1);  // the ended heap released everything it held
}

TEST(JsComponents, RealComponentsThroughTheirCallsByName) {
  nexolum::testing::EmbeddedDatabase db;
  nexolum::testing::RequestScope request(db);
  // Declared after the database and the request, so it is destroyed first and the components its
  // scripts hold go while both still exist.
  ScriptHeap heap{ScriptLimits{}};
  testing::put_global(heap, "main", nexolum::CreateObject("Nexolum.CMain"));
  // A by-reference text rewritten by the component.
  EXPECT_EQ(eval(heap, "var q = {value: 'SELECT ISNULL(a, 0) FROM t'}; main.CConn.traduzsql(q, {value: 'Oracle'}); q.value"),
            Variant("SELECT NVL(a, 0) FROM t"));
  // c stays a global of this heap, and the scripts below rely on the connection opened here.
  EXPECT_EQ(eval(heap, "var c = main.CConn; c.OpenConn(); var rs = c.RunSQL('SELECT NOME FROM item WHERE OID = 46'); "
                       "var n = rs.Fields('NOME').Value; rs.Close(); n"),
            Variant("Empresas"));
  EXPECT_EQ(eval(heap, "var oid = main.CBase.cadastrar_item(7, 'Loja <Centro>', 1); "
                       "var rs = c.RunSQL('SELECT NOME, CRIADOEM FROM item WHERE OID = ' + oid); "
                       "[rs.Collect('NOME'), rs.Collect('CRIADOEM') instanceof Date].join('|')"),
            Variant("Loja <Centro>|true"));
  // A record set as pages read it: EOF is a value, Collect takes its field, and a call of the
  // field collection is its Item.
  EXPECT_EQ(eval(heap, "var rs = c.RunSQL('SELECT OID, NOME FROM item WHERE OID IN (1, 46) ORDER BY OID'); var seen = [];"
                       "while (!rs.EOF) { seen.push(rs.Collect('OID') + '=' + rs.Fields('NOME').Value + '/' + rs.Fields.Item('nome') + "
                       "'/' + rs.Fields(1).Name); rs.MoveNext(); } rs.Close(); seen.join(',') + '|' + rs.State"),
            Variant("1=" + nexolum::testing::query_text(db, "SELECT NOME FROM item WHERE OID = 1") + "/" +
                    nexolum::testing::query_text(db, "SELECT NOME FROM item WHERE OID = 1") + "/NOME,46=Empresas/Empresas/NOME|0"));
  // Setting Value must show when the same field is read again. Of the record set's members, EOF
  // must be a plain boolean: as a function it would make !rs.EOF false at once and end the loop
  // above before its first row.
  EXPECT_EQ(eval(heap, "var rs = c.RunSQL('SELECT OID, NOME FROM item WHERE OID = 46', 2, 3); var f = rs.Fields('NOME'); "
                       "f.Value = 'Outro'; [f.Value, typeof rs.MoveNext, typeof rs.Collect, typeof rs.EOF].join('|')"),
            Variant("Outro|function|function|boolean"));
  // The database's own error, with the source of the operation.
  EXPECT_EQ(eval(heap, "try { c.RunSQL('SELEC nada') } catch (e) { e.number + '|' + e.source }"),
            Variant(std::to_string(nexolum::err::kStatementRefused) + "|Nexolum.Conn.RunSQL"));
}

}  // namespace
}  // namespace quorvane::serve
