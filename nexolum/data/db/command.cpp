/*
 * Runs a statement, a table read or a stored procedure over the session that a connection lends,
 * and exposes commands and their parameters to calls by name. Parameters are created apart from
 * the collection and count once appended; their order there is the order in which a statement's
 * placeholders are bound. Execute takes the lease first, then branches on the command type:
 * procedures write results back into the shared Parameter objects, while rows travel in a
 * Recordset that holds the same lease.
 */
#include "nexolum/data/db/command.h"

#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum::db {
namespace {
constexpr std::string_view kSource = "Nexolum.Command";
}

Variant Parameter::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Parameter> table = [] {
    MemberTable<Parameter> t("Nexolum.Parameter.");
    t.get("Name", [](Parameter& p, ArgList&) { return Variant(p.Name()); });
    t.get("Type", [](Parameter& p, ArgList&) { return Variant(p.Type()); });
    t.get("Direction", [](Parameter& p, ArgList&) { return Variant(p.Direction()); });
    t.get("Size", [](Parameter& p, ArgList&) { return Variant(p.Size()); });
    t.get("Value", [](Parameter& p, ArgList&) { return p.Value(); });
    // Value is the one member with a let; name, type, direction and size stay as the constructor
    // set them.
    t.let("Value", [](Parameter& p, ArgList& a) { p.Value(a.value()); return Variant(); });
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

void Parameters::Append(ParameterRef p) {
  // Refusing null here lets Item, input_values and Execute dereference the stored pointers without
  // a test.
  if (!p) raise_runtime(err::kObjectRequired, kSource);
  items_.push_back(std::move(p));
}

ParameterRef Parameters::Item(const Variant& key) const {
  // A text key is taken as a name even when it looks like a number: "0" looks for a parameter
  // called 0, not the first one. With duplicate names the earliest appended wins.
  if (key.is_string()) {
    for (const auto& p : items_) {
      if (text::iequals(p->Name(), key.as_string())) return p;
    }
    raise_runtime(err::kItemNotFound, kSource);
  }
  const int32_t i = to_long(key);
  // The range test precedes the cast to size_t, where -1 would become a huge index. With two
  // parameters, 0 and 1 pass and 2 raises.
  if (i < 0 || i >= Count()) raise_runtime(err::kItemNotFound, kSource);
  return items_[static_cast<size_t>(i)];
}

Variant Parameters::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Parameters> table = [] {
    MemberTable<Parameters> t("Nexolum.Parameters.");
    t.method("Append", [](Parameters& ps, ArgList& a) { ps.Append(a.object_as<Parameter>(0)); return Variant(); }, 1);
    t.get("Count", [](Parameters& ps, ArgList&) { return Variant(ps.Count()); });
    t.get("Item", [](Parameters& ps, ArgList& a) { return Variant(ps.Item(a.required(0))); }, 1);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

ParameterRef Command::CreateParameter(std::string name, int32_t type, int32_t direction, int32_t size,
                                      Variant value) const {
  return std::make_shared<Parameter>(std::move(name), type, direction, size, std::move(value));
}

const LeaseRef& Command::session() const {
  // Tested before lease() is called, so a missing or closed connection is reported as an invalid
  // connection of the command, not as the closed-object error that lease() raises.
  if (!connection_ || connection_->State() != state::kOpen) raise_runtime(err::kConnectionInvalid, kSource);
  return connection_->lease();
}

std::vector<Variant> Command::input_values() const {
  std::vector<Variant> values;
  for (const auto& p : parameters_->items()) {
    // Output parameters are skipped and take no placeholder: with input, output, input the values
    // are those of the first and third.
    if (p->Direction() == direction::kInput || p->Direction() == direction::kInputOutput) values.push_back(p->Value());
  }
  return values;
}

std::shared_ptr<Recordset> Command::Execute(int64_t* records_affected) {
  const auto& s = session();
  if (type_ == command_type::kStoredProc) {
    std::vector<ProcedureParameter> params;
    // The procedure works on copies, so if call_procedure raises, the Parameter objects keep their
    // old values.
    for (const auto& p : parameters_->items()) params.push_back({p->Name(), p->Direction(), p->Value()});
    s->get().call_procedure(text_, params);
    for (size_t i = 0; i < params.size(); ++i) {
      // Results are matched by index, not by name, so call_procedure must leave the entries in the
      // order they were built.
      if (params[i].direction != direction::kInput) parameters_->items()[i]->Value(params[i].value);
    }
    if (records_affected) *records_affected = 0;
    return nullptr;
  }
  // shared_from_this needs the command to be owned by a shared_ptr already; one placed on the
  // stack would throw here.
  auto self = std::static_pointer_cast<Command>(shared_from_this());
  auto rs = std::make_shared<Recordset>();
  if (type_ == command_type::kTable) {
    rs->Open(self, cursor::kForwardOnly, lock::kReadOnly);
    return rs;
  }
  int64_t changes = 0;
  ResultSet result = s->get().run(text_, input_values(), 0, &changes);
  // Stored before the test for columns, so a statement without rows still reports its count: an
  // update of 3 rows gives 3 and a null record set.
  if (records_affected) *records_affected = changes;
  if (!result.has_columns()) return nullptr;
  rs->attach(s, std::move(result), cursor::kForwardOnly, lock::kReadOnly);
  return rs;
}

Variant Command::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Command> table = [] {
    MemberTable<Command> t("Nexolum.Command.");
    t.get("ActiveConnection", [](Command& c, ArgList&) { return c.ActiveConnection() ? Variant(c.ActiveConnection()) : Variant::nothing(); });
    t.set("ActiveConnection", [](Command& c, ArgList& a) {
      const Variant& v = a.value();
      // A value that is not an object, or an object of another class, leaves the command without a
      // connection; the error then comes from session() at Execute.
      c.ActiveConnection(v.is_object() ? std::dynamic_pointer_cast<Connection>(v.as_object()) : nullptr);
      return Variant();
    });
    t.get("CommandType", [](Command& c, ArgList&) { return Variant(c.CommandType()); });
    t.let("CommandType", [](Command& c, ArgList& a) { c.CommandType(to_long(a.value())); return Variant(); });
    t.get("CommandText", [](Command& c, ArgList&) { return Variant(c.CommandText()); });
    t.let("CommandText", [](Command& c, ArgList& a) { c.CommandText(to_text(a.value())); return Variant(); });
    t.get("CommandTimeout", [](Command& c, ArgList&) { return Variant(c.CommandTimeout()); });
    t.let("CommandTimeout", [](Command& c, ArgList& a) { c.CommandTimeout(to_long(a.value())); return Variant(); });
    t.get("Parameters", [](Command& c, ArgList& a) {
      // With an argument the item is returned directly, so Parameters(0) and Parameters.Item(0)
      // reach the same object.
      return a.omitted(0) ? Variant(c.Parameters()) : Variant(c.Parameters()->Item(a[0]));
    }, 1);
    t.method("CreateParameter", [](Command& c, ArgList& a) {
      return Variant(c.CreateParameter(a.text_or(0, ""), a.long_or(1, data_type::kEmpty), a.long_or(2, direction::kInput),
                                       a.long_or(3, 0), a.omitted(4) ? Variant() : a[4]));
    }, 5);
    t.method("Execute", [](Command& c, ArgList& a) {
      // Starts at 0 because the table branch of Execute leaves the count unwritten.
      int64_t affected = 0;
      auto rs = c.Execute(&affected);
      a.write_back(0, Variant(static_cast<int32_t>(affected)));
      return rs ? Variant(rs) : Variant::nothing();
    }, 1);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum::db
