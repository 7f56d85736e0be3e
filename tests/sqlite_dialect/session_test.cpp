// The embedded engine's session options, as the connection string gives them.
#include <gtest/gtest.h>

#include "tests/support/fixtures.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/error.h"

namespace nexolum::sqlite {
namespace {

// The engine's synchronous setting of a new connection (2 full, 1 normal).
Variant synchronous_of(const std::string& connection_string) {
  db::Connection c;
  c.ConnectionString(connection_string);
  c.Open();
  return c.Execute("PRAGMA synchronous")->Field("synchronous");
}

// Full waits for the disk on every commit and is the default; Normal, asked for by name in any
// letter case, keeps the database consistent and may lose the last commits on power loss.
TEST(SessionOptions, SynchronousIsFullUnlessNormalIsAskedFor) {
  testing::EmbeddedDatabase db;
  EXPECT_EQ(synchronous_of(db.connection_string()), Variant(int32_t{2}));
  EXPECT_EQ(synchronous_of(db.connection_string() + ";Synchronous=Full"), Variant(int32_t{2}));
  EXPECT_EQ(synchronous_of(db.connection_string() + ";Synchronous=Normal"), Variant(int32_t{1}));
  EXPECT_EQ(synchronous_of(db.connection_string() + "; synchronous = normal "), Variant(int32_t{1}));
  const ComError e = testing::raised([&] { synchronous_of(db.connection_string() + ";Synchronous=Off"); });
  EXPECT_EQ(e.number(), err::kCannotConnect);
  EXPECT_NE(e.description().find("Synchronous takes Full or Normal"), std::string::npos) << e.description();
}

}  // namespace
}  // namespace nexolum::sqlite
