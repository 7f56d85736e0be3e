// The table of calls by name of CRM, put together from every area's registrations.
#include "quorvane/crm/members.h"

namespace quorvane {

nexolum::Variant CRM::invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) {
  static const CRMTable table = [] {
    CRMTable t(nexolum::source::kCRM);
    register_frame_members(t);
    register_queries_members(t);
    register_values_members(t);
    register_sessions_members(t);
    register_login_members(t);
    register_deals_members(t);
    register_outcome_members(t);
    register_activities_members(t);
    register_visibility_members(t);
    register_companies_members(t);
    register_catalog_members(t);
    register_sellers_members(t);
    register_forms_members(t);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace quorvane
