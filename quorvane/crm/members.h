// The calls by name of CRM, registered area by area: each area file adds the names of the
// members it defines to the one table that CRM::invoke builds (crm/crm_dispatch.cpp), so that
// areas are added without touching each other's lines. A name registered by an area replaces
// the same name of the pending list, which is registered first.
#pragma once

#include <span>
#include <string_view>

#include "nexolum/frame/dispatch.h"
#include "quorvane/crm/crm.h"

namespace quorvane {

using CRMTable = nexolum::MemberTable<CRM>;

void register_pending_members(CRMTable& t);     // crm/pending.cpp: the members not built yet
void register_frame_members(CRMTable& t);       // crm/crm.cpp
void register_queries_members(CRMTable& t);     // crm/queries.cpp
void register_values_members(CRMTable& t);      // crm/values.cpp
void register_sessions_members(CRMTable& t);    // crm/sessions.cpp
void register_login_members(CRMTable& t);       // crm/login.cpp
void register_deals_members(CRMTable& t);       // crm/deals.cpp
void register_outcome_members(CRMTable& t);     // crm/outcome.cpp
void register_activities_members(CRMTable& t);  // crm/activities.cpp
void register_visibility_members(CRMTable& t);  // crm/visibility.cpp
void register_companies_members(CRMTable& t);   // crm/companies.cpp
void register_catalog_members(CRMTable& t);     // crm/catalog.cpp
void register_sellers_members(CRMTable& t);     // crm/sellers.cpp
void register_forms_members(CRMTable& t);       // crm/forms.cpp

// The names of the members not built yet, in the pending list's order.
std::span<const std::string_view> pending_members();

}  // namespace quorvane
