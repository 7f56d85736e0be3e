// Calls by name on Conn.
#include "nexolum/data/conn.h"

namespace nexolum {
namespace {

// Turns the right side of a Set into a connection pointer. Empty, Null and an object Variant that
// refers to nothing give nullptr, passed on as no connection; a number or a text raises object
// required, an object of another class type mismatch.
db::ConnectionRef connection_value(const Variant& v) {
  if (!v.is_object()) {
    if (v.is_empty() || v.is_null()) return nullptr;
    raise_runtime(err::kObjectRequired);
  }
  // Has to come before the cast: dynamic_pointer_cast also gives null for a null source, so
  // Nothing would be reported as a type mismatch.
  if (!v.as_object()) return nullptr;
  auto c = std::dynamic_pointer_cast<db::Connection>(v.as_object());
  if (!c) raise_runtime(err::kTypeMismatch);
  return c;
}

// A null reference takes the Nothing branch and never reaches the Variant constructor.
Variant object_or_nothing(const ObjectRef& o) { return o ? Variant(o) : Variant::nothing(); }

}  // namespace

Variant Conn::invoke(std::string_view member, CallKind kind, Args& args) {
  // Built on the first call and shared by every Conn; C++ runs this initialisation once even when
  // threads arrive together. The lambdas capture nothing and get their object as c, so an entry
  // must not keep state that belongs to one Conn.
  static const MemberTable<Conn> table = [] {
    MemberTable<Conn> t(source::kConn);
    t.get("Conex", [](Conn& c, ArgList&) { return object_or_nothing(c.Conex()); });
    t.set("Conex", [](Conn& c, ArgList& a) { c.Conex(connection_value(a.value())); return Variant(); });
    t.get("Conex2", [](Conn& c, ArgList&) { return object_or_nothing(c.Conex2()); });
    t.set("Conex2", [](Conn& c, ArgList& a) { c.Conex2(connection_value(a.value())); return Variant(); });
    t.let("ODBC_COM_TIMEOUT", [](Conn& c, ArgList& a) { c.ODBC_COM_TIMEOUT(to_integer(a.value())); return Variant(); });
    t.get("ODBC_COM_TIMEOUT", [](Conn& c, ArgList&) { return Variant(c.ODBC_COM_TIMEOUT()); });
    t.let("ODBC_CONN_TIMEOUT", [](Conn& c, ArgList& a) { c.ODBC_CONN_TIMEOUT(to_integer(a.value())); return Variant(); });
    t.get("ODBC_CONN_TIMEOUT", [](Conn& c, ArgList&) { return Variant(c.ODBC_CONN_TIMEOUT()); });
    t.let("ODBC_STR", [](Conn& c, ArgList& a) { c.ODBC_STR(to_text(a.value())); return Variant(); });
    t.get("ODBC_STR", [](Conn& c, ArgList&) { return Variant(c.ODBC_STR()); });
    t.let("LastSQL", [](Conn& c, ArgList& a) { c.LastSQL(to_text(a.value())); return Variant(); });
    t.get("LastSQL", [](Conn& c, ArgList&) { return Variant(c.LastSQL()); });
    t.let("Database", [](Conn& c, ArgList& a) { c.Database(to_integer(a.value())); return Variant(); });
    t.get("Database", [](Conn& c, ArgList&) { return Variant(c.Database()); });
    t.let("AuxDatabase", [](Conn& c, ArgList& a) { c.AuxDatabase(to_text(a.value())); return Variant(); });
    t.get("AuxDatabase", [](Conn& c, ArgList&) { return Variant(c.AuxDatabase()); });
    // Omitted arguments are filled in here, so ConfigureConn receives six values whatever the
    // caller left out: a call with just False still passes 60, 60 and 1 in positions 2 to 4. The
    // closing 6 matches positions 0 to 5.
    t.method("ConfigureConn", [](Conn& c, ArgList& a) {
      c.ConfigureConn(a.boolean_or(0, true), a.text_or(1, ""), a.integer_or(2, 60), a.integer_or(3, 60),
                      a.integer_or(4, 1), a.text_or(5, ""));
      return Variant();
    }, 6);
    t.method("OpenConn", [](Conn& c, ArgList& a) { return Variant(c.OpenConn(a.long_or(0, 2))); }, 1);
    t.method("OpenConn2", [](Conn& c, ArgList& a) { return Variant(c.OpenConn2(a.long_or(0, 2))); }, 1);
    t.method("CloseConn", [](Conn& c, ArgList&) { c.CloseConn(); return Variant(); }, 0);
    t.method("CloseConn2", [](Conn& c, ArgList&) { c.CloseConn2(); return Variant(); }, 0);
    t.method("OpenTable", [](Conn& c, ArgList& a) {
      return Variant(c.OpenTable(a.text(0), a.long_or(1, 1), a.long_or(2, 3)));
    }, 3);
    t.method("RunSQL", [](Conn& c, ArgList& a) {
      // RunSQL works on the string held by query, not on a temporary. The returned Variant is
      // built before query is destroyed, so the ByRef outlives the whole call.
      ByRef<std::string> query(a, 0, a.text(0));
      return Variant(c.RunSQL(*query, a.long_or(1, 3), a.long_or(2, 1), a.long_or(3, 2), a.long_or(4, 0),
                              a.long_or(5, 1), a.long_or(6, 10)));
    }, 7);
    t.method("traduzsql", [](Conn& c, ArgList& a) {
      ByRef<std::string> statement(a, 0, a.text(0));
      ByRef<std::string> server(a, 1, a.text(1));
      return Variant(c.traduzsql(*statement, *server));
    }, 2);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum
