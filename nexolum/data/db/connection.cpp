/*
 * Keeps one engine session on loan between Open and Close and runs statements and transactions on
 * it. The session sits in a shared lease that record sets and commands also hold, so ending the
 * lease cuts them all off at once. Whether the connection is open is worked out from that lease,
 * not stored, and the transaction level counts the begins that succeeded and were not yet
 * committed or rolled back.
 */
#include "nexolum/data/db/connection.h"

#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/error.h"

namespace nexolum::db {
namespace {
constexpr std::string_view kSource = "Nexolum.Connection";
}

Connection::~Connection() { release(); }

void Connection::release() noexcept {
  // Cleared before the early return, so the level is zero even when there is no lease to end.
  transaction_level_ = 0;
  if (!lease_) return;
  // end() moves the session out of the lease, so holders of the same lease find it invalid from
  // here on. Resetting lease_ alone would leave them a working session.
  release_session(settings_, lease_->end());
  lease_.reset();
}

void Connection::ConnectionString(std::string value) {
  // release() hands the session back under settings_, so the string must not change while a
  // session opened with the old one is on loan.
  if (State() == state::kOpen) raise_runtime(err::kObjectOpen, kSource);
  settings_.connection_string = std::move(value);
}

void Connection::Mode(int32_t value) {
  if (State() == state::kOpen) raise_runtime(err::kObjectOpen, kSource);
  settings_.mode = value;
}

void Connection::Open() {
  if (State() == state::kOpen) raise_runtime(err::kObjectOpen, kSource);
  // Also resets the transaction level. Because it runs before the new open, a failure in
  // open_session leaves the connection closed with no stale lease.
  release();  // a session that closed under the connection
  lease_ = std::make_shared<SessionLease>(open_session(settings_));
}

const LeaseRef& Connection::lease() const {
  if (!lease_ || !lease_->valid()) raise_runtime(err::kObjectClosed, kSource);
  return lease_;
}

Session& Connection::session() const { return lease()->get(); }

std::shared_ptr<Recordset> Connection::Execute(std::string_view text, int64_t* records_affected, int32_t) {
  const LeaseRef& s = lease();
  int64_t changes = 0;
  // No parameters are bound, and the limit of 0 asks for all rows.
  ResultSet result = s->get().run(text, {}, 0, &changes);
  if (records_affected) *records_affected = changes;
  if (!result.has_columns()) return nullptr;
  auto rs = std::make_shared<Recordset>();
  // The record set shares the lease, not the session itself, so it does not count as another
  // holder when the session goes back to the pool.
  rs->attach(s, std::move(result), cursor::kForwardOnly, lock::kReadOnly);
  return rs;
}

int32_t Connection::BeginTrans() {
  session().begin();
  // Raised after begin() succeeded: a refused begin leaves the level as it was, a first one
  // returns 1.
  return ++transaction_level_;
}

void Connection::CommitTrans() {
  if (transaction_level_ == 0) raise_runtime(err::kNotAllowedInContext, kSource);
  session().commit();
  // Lowered after the commit, so when the engine refuses it the level stays and RollbackTrans can
  // still be called.
  --transaction_level_;
}

void Connection::RollbackTrans() {
  if (transaction_level_ == 0) raise_runtime(err::kNotAllowedInContext, kSource);
  session().rollback();
  --transaction_level_;
}

// A session that closed by itself counts as closed here although lease_ is still set; Open relies
// on this to replace it.
int32_t Connection::State() const { return lease_ && lease_->valid() ? state::kOpen : state::kClosed; }

void Connection::Close() {
  // Closing twice raises, whereas the destructor calls release() directly and accepts a connection
  // that is already closed.
  if (State() != state::kOpen) raise_runtime(err::kObjectClosed, kSource);
  release();
}

Variant Connection::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<Connection> table = [] {
    MemberTable<Connection> t("Nexolum.Connection.");
    t.get("ConnectionString", [](Connection& c, ArgList&) { return Variant(c.ConnectionString()); });
    t.let("ConnectionString", [](Connection& c, ArgList& a) { c.ConnectionString(to_text(a.value())); return Variant(); });
    t.get("ConnectionTimeout", [](Connection& c, ArgList&) { return Variant(c.ConnectionTimeout()); });
    t.let("ConnectionTimeout", [](Connection& c, ArgList& a) { c.ConnectionTimeout(to_long(a.value())); return Variant(); });
    t.get("CommandTimeout", [](Connection& c, ArgList&) { return Variant(c.CommandTimeout()); });
    t.let("CommandTimeout", [](Connection& c, ArgList& a) { c.CommandTimeout(to_long(a.value())); return Variant(); });
    t.get("CursorLocation", [](Connection& c, ArgList&) { return Variant(c.CursorLocation()); });
    t.let("CursorLocation", [](Connection& c, ArgList& a) { c.CursorLocation(to_long(a.value())); return Variant(); });
    t.get("Mode", [](Connection& c, ArgList&) { return Variant(c.Mode()); });
    t.let("Mode", [](Connection& c, ArgList& a) { c.Mode(to_long(a.value())); return Variant(); });
    t.get("IsolationLevel", [](Connection& c, ArgList&) { return Variant(c.IsolationLevel()); });
    t.let("IsolationLevel", [](Connection& c, ArgList& a) { c.IsolationLevel(to_long(a.value())); return Variant(); });
    t.method("Open", [](Connection& c, ArgList& a) {
      // A given string replaces the stored one before opening, and stays stored if the open fails.
      // On an open connection the setter already raises, so the string in use is kept.
      if (!a.omitted(0)) c.ConnectionString(a.text(0));
      c.Open();
      return Variant();
    }, 1);
    t.method("Execute", [](Connection& c, ArgList& a) {
      int64_t affected = 0;
      auto rs = c.Execute(a.text(0), &affected, a.long_or(2, -1));
      a.write_back(1, Variant(static_cast<int32_t>(affected)));
      return rs ? Variant(rs) : Variant::nothing();
    }, 3);
    t.method("BeginTrans", [](Connection& c, ArgList&) { return Variant(c.BeginTrans()); }, 0);
    t.method("CommitTrans", [](Connection& c, ArgList&) { c.CommitTrans(); return Variant(); }, 0);
    t.method("RollbackTrans", [](Connection& c, ArgList&) { c.RollbackTrans(); return Variant(); }, 0);
    t.get("State", [](Connection& c, ArgList&) { return Variant(c.State()); });
    t.method("Close", [](Connection& c, ArgList&) { c.Close(); return Variant(); }, 0);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum::db
