// The page's own SQL: four independent slots, each keeping the record set of its last run.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {
namespace {

constexpr int32_t kCacheSize = 1;
constexpr int32_t kPageSize = 10;

}  // namespace

Variant CRMObject::execute(std::string_view name, nexolum::db::RecordsetRef& slot, const Variant& sql,
                           const Variant& CursorType, const Variant& LockType, const Variant& CursorLocation,
                           int32_t MaxRecords) {
  return nexolum::guarded(
      nexolum::source::kCRM, name,
      [&] {
        std::string text = nexolum::to_text(sql);
        slot = NexConn()->RunSQL(text, nexolum::to_long(CursorType), nexolum::to_long(LockType),
                                 nexolum::to_long(CursorLocation), MaxRecords, kCacheSize, kPageSize);
        return Variant("0");
      },
      // The slot lets go of the record set it held; the page may still be reading it.
      [&] { slot.reset(); });
}

Variant CRMObject::Executar(const Variant& sql, const Variant& CursorType, const Variant& LockType,
                            const Variant& CursorLocation, int32_t MaxRecords) {
  return execute("Executar", rs_, sql, CursorType, LockType, CursorLocation, MaxRecords);
}

// The cursor location given is never read: a server-side cursor whatever it says.
Variant CRMObject::Executar2(const Variant& sql, const Variant& CursorType, const Variant& LockType, const Variant&,
                             int32_t MaxRecords) {
  return execute("Executar2", rs2_, sql, CursorType, LockType, Variant(nexolum::db::location::kServer), MaxRecords);
}

Variant CRMObject::Executar3(const Variant& sql, const Variant& CursorType, const Variant& LockType,
                             const Variant& CursorLocation, int32_t MaxRecords) {
  return execute("Executar3", rs3_, sql, CursorType, LockType, CursorLocation, MaxRecords);
}

Variant CRMObject::Executar6(const Variant& sql, const Variant& CursorType, const Variant& LockType,
                             const Variant& CursorLocation, int32_t MaxRecords) {
  return execute("Executar6", rs6_, sql, CursorType, LockType, CursorLocation, MaxRecords);
}

namespace {

// The adapter of Executar*: `member` is the typed member of the slot. The three options are
// handed over as given (their defaults when omitted); the record limit is converted here.
template <Variant (CRM::*member)(const Variant&, const Variant&, const Variant&, const Variant&, int32_t)>
Variant call_executar(CRM& c, nexolum::ArgList& a) {
  auto option = [&](size_t i, int32_t def) { return a.omitted(i) ? Variant(def) : a[i]; };
  return (c.*member)(a.required(0), option(1, crm_default::kCursorType), option(2, crm_default::kLockType),
                     option(3, crm_default::kCursorLocation), a.long_or(4, crm_default::kMaxRecords));
}

}  // namespace

void register_queries_members(CRMTable& t) {
  t.method("Executar", &call_executar<&CRM::Executar>, 5);
  t.method("Executar2", &call_executar<&CRM::Executar2>, 5);
  t.method("Executar3", &call_executar<&CRM::Executar3>, 5);
  t.method("Executar6", &call_executar<&CRM::Executar6>, 5);
}

}  // namespace quorvane
