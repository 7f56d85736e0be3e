// Rows that the schema tests of both engines build on: one object of every kind that a view names.
#pragma once

#include "tests/support/fixtures.h"

namespace nexolum::testing {

// A company, a seller with a login user, a contact, a person linked to the user by another
// kind of entry, a branch, a job role, a company category, two object lists (one inside the
// other), two accounts (one below the other) with an association, and a usage link.
void build_views_world(const TestDatabase& db);

}  // namespace nexolum::testing
