// Calls by name on record sets, their fields and field collections.
#include "nexolum/data/db/recordset.h"

namespace nexolum::db {
namespace {

// A field's key: a name, or a 0-based index.
size_t field_key(Recordset& rs, const Variant& key) {
  // A key can itself be an object, such as a Field, so its default value is taken before its type
  // is looked at. A string is then a name even when it holds digits: "1" looks for a field called
  // 1, not for the second field.
  const Variant k = resolve_default(key);
  if (k.is_string()) return rs.field_index(k.as_string());
  const int32_t i = to_long(k);
  // With 3 fields, 0 to 2 pass and 3 raises. A negative index raises before field_count is asked,
  // so on a closed record set -1 gives the item error while 0 gives 3704.
  if (i < 0 || static_cast<size_t>(i) >= rs.field_count()) raise_runtime(err::kItemNotFound, "Nexolum.Recordset");
  return static_cast<size_t>(i);
}

}  // namespace

// The reference points into the record set's columns, which are set only while it is open; copy
// the name to keep it longer.
const std::string& Field::Name() const { return owner_->column(index_).name; }

int32_t Field::Type() const {
  const ColumnInfo& c = owner_->column(index_);
  // Without a declared kind the answer depends on the current row: it can change from row to row
  // and raises 3021 when there is none. Null and text both take the default branch, kVarWChar.
  if (c.kind != FieldKind::Any) return data_type_of(c.kind);
  switch (owner_->value_at(index_).type()) {
    case VarType::Long: return data_type::kInteger;
    case VarType::Double: return data_type::kDouble;
    case VarType::Date: return data_type::kDate;
    case VarType::Bytes: return data_type::kVarBinary;
    default: return data_type::kVarWChar;
  }
}

// Read through the record set on each call, so a Field kept across a move gives the value of the
// row the cursor is on now.
Variant Field::Value() const { return owner_->value_at(index_); }

void Field::Value(const Variant& v) { owner_->set_value_at(index_, v); }

Variant Field::invoke(std::string_view member, CallKind kind, Args& args) {
  // Built on the first call and shared by all Field objects, so the entries capture nothing and
  // get the object as an argument.
  static const MemberTable<Field> table = [] {
    MemberTable<Field> t("Nexolum.Field.");
    t.get("Name", [](Field& f, ArgList&) { return Variant(f.Name()); });
    t.get("Type", [](Field& f, ArgList&) { return Variant(f.Type()); });
    t.get("Value", [](Field& f, ArgList&) { return f.Value(); });
    t.let("Value", [](Field& f, ArgList& a) { f.Value(a.value()); return Variant(); });
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

int32_t Fields::Count() const { return static_cast<int32_t>(owner_->field_count()); }

std::shared_ptr<Field> Fields::Item(const Variant& key) const {
  // The key is checked once, here; the new Field shares ownership of the record set and keeps it
  // alive.
  return std::make_shared<Field>(owner_, field_key(*owner_, key));
}

Variant Fields::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Fields> table = [] {
    MemberTable<Fields> t("Nexolum.Fields.");
    t.get("Count", [](Fields& f, ArgList&) { return Variant(f.Count()); });
    t.get("Item", [](Fields& f, ArgList& a) { return Variant(f.Item(a.required(0))); }, 1);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

Variant Recordset::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Recordset> table = [] {
    MemberTable<Recordset> t("Nexolum.Recordset.");
    t.get("CursorLocation", [](Recordset& r, ArgList&) { return Variant(r.CursorLocation()); });
    t.let("CursorLocation", [](Recordset& r, ArgList& a) { r.CursorLocation(to_long(a.value())); return Variant(); });
    t.get("PageSize", [](Recordset& r, ArgList&) { return Variant(r.PageSize()); });
    t.let("PageSize", [](Recordset& r, ArgList& a) { r.PageSize(to_long(a.value())); return Variant(); });
    t.get("CacheSize", [](Recordset& r, ArgList&) { return Variant(r.CacheSize()); });
    t.let("CacheSize", [](Recordset& r, ArgList& a) { r.CacheSize(to_long(a.value())); return Variant(); });
    t.get("MaxRecords", [](Recordset& r, ArgList&) { return Variant(r.MaxRecords()); });
    t.let("MaxRecords", [](Recordset& r, ArgList& a) { r.MaxRecords(to_long(a.value())); return Variant(); });
    // CursorType and LockType have no let entry: by name they can only be read, and Open receives
    // their values.
    t.get("CursorType", [](Recordset& r, ArgList&) { return Variant(r.CursorType()); });
    t.get("LockType", [](Recordset& r, ArgList&) { return Variant(r.LockType()); });
    t.method("Open", [](Recordset& r, ArgList& a) {
      // The locals cursor and lock hide the namespaces of the same names, but a name before :: is
      // looked up among namespaces and types only, so the defaults still resolve.
      const int32_t cursor = a.long_or(2, cursor::kForwardOnly);
      const int32_t lock = a.long_or(3, lock::kReadOnly);
      // An object here must be a command, and arguments 1 and 4 are then not read. Otherwise
      // Open("Orders", conn, 1, 3, 2) opens the table Orders with a keyset cursor and optimistic
      // locking.
      if (a[0].is_object()) {
        r.Open(a.object_as<Command>(0), cursor, lock);
      } else {
        r.Open(a.text(0), a.object_as<Connection>(1), cursor, lock, a.long_or(4, command_type::kUnknown));
      }
      return Variant();
    }, 5);
    t.get("State", [](Recordset& r, ArgList&) { return Variant(r.State()); });
    t.method("Close", [](Recordset& r, ArgList&) { r.Close(); return Variant(); }, 0);
    t.get("EOF", [](Recordset& r, ArgList&) { return Variant(r.IsEOF()); });
    t.get("BOF", [](Recordset& r, ArgList&) { return Variant(r.IsBOF()); });
    t.method("MoveNext", [](Recordset& r, ArgList&) { r.MoveNext(); return Variant(); }, 0);
    t.method("MovePrevious", [](Recordset& r, ArgList&) { r.MovePrevious(); return Variant(); }, 0);
    t.method("MoveFirst", [](Recordset& r, ArgList&) { r.MoveFirst(); return Variant(); }, 0);
    t.method("MoveLast", [](Recordset& r, ArgList&) { r.MoveLast(); return Variant(); }, 0);
    t.get("RecordCount", [](Recordset& r, ArgList&) { return Variant(r.RecordCount()); });
    t.get("Fields", [](Recordset& r, ArgList& a) {
      return a.omitted(0) ? Variant(r.Fields()) : Variant(r.Fields()->Item(a[0]));
    }, 1);
    // Unlike Fields(key), which gives a Field object, Collect(key) and Item(key) give the current
    // value directly.
    auto collect = [](Recordset& r, ArgList& a) { return r.value_at(field_key(r, a.required(0))); };
    t.get("Collect", collect, 1).get("Item", collect, 1);
    auto assign = [](Recordset& r, ArgList& a) {
      r.set_value_at(field_key(r, a.required(0)), a.value());
      return Variant();
    };
    t.let("Collect", assign, 1).let("Item", assign, 1);
    t.method("AddNew", [](Recordset& r, ArgList&) { r.AddNew(); return Variant(); }, 0);
    t.method("Update", [](Recordset& r, ArgList&) { r.Update(); return Variant(); }, 0);
    t.method("Delete", [](Recordset& r, ArgList&) { r.Delete(); return Variant(); }, 0);
    t.method("Cancel", [](Recordset& r, ArgList&) { r.Cancel(); return Variant(); }, 0);
    t.method("CancelUpdate", [](Recordset& r, ArgList&) { r.Cancel(); return Variant(); }, 0);
    t.get("EditMode", [](Recordset& r, ArgList&) { return Variant(r.EditMode()); });
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum::db
