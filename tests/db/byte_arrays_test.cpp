// Byte arrays on the embedded engine: one of no bytes is stored as a blob of no bytes (not as
// Null) and read back as an empty byte array, bound as a parameter and written through a record
// set alike; one longer than the engine stores is refused with the engine's error and stores
// nothing, also at 2 GB, where a length counted in 32 bits turns negative.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fixtures.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/error.h"

namespace nexolum::db {
namespace {

using testing::query_text;

class ByteArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::exec_sql(db_, "CREATE TABLE arquivo (id INTEGER PRIMARY KEY, dado BLOB)");
    conn_->ConnectionString(db_.connection_string());
    conn_->Open();
  }

  // The stored kind and length of each row's content, in id order ("blob:0,null:").
  std::string stored() {
    return query_text(db_,
                      "SELECT group_concat(typeof(dado) || ':' || ifnull(length(dado), ''), ',') FROM "
                      "(SELECT dado FROM arquivo ORDER BY id)");
  }

  void insert(int32_t id, Variant content) {
    std::vector<Variant> params;
    params.emplace_back(id);
    params.push_back(std::move(content));
    conn_->session().run("INSERT INTO arquivo (id, dado) VALUES (?, ?)", params, 0, nullptr);
  }

  testing::TestDatabase db_;
  ConnectionRef conn_ = std::make_shared<Connection>();
};

TEST_F(ByteArrays, AnEmptyOneIsABlobOfNoBytes) {
  insert(1, Variant(Bytes{}));
  auto table = std::make_shared<Recordset>();
  table->Open("arquivo", conn_, cursor::kKeyset, lock::kOptimistic, command_type::kTable);
  table->AddNew();
  table->SetField("id", Variant(int32_t{2}));
  table->SetField("dado", Variant(Bytes{}));
  table->Update();
  table->Close();
  insert(3, Variant::null());
  EXPECT_EQ(stored(), "blob:0,blob:0,null:");

  auto rs = conn_->Execute("SELECT dado FROM arquivo ORDER BY id");
  for (int id = 1; id <= 2; ++id, rs->MoveNext()) {
    ASSERT_EQ(rs->Field("dado").type(), VarType::Bytes) << id;
    EXPECT_TRUE(rs->Field("dado").as_bytes().empty()) << id;
  }
  EXPECT_TRUE(rs->Field("dado").is_null());
  // The empty content is found again by its value.
  EXPECT_EQ(query_text(db_, "SELECT count(*) FROM arquivo WHERE dado = x''"), "2");
}

// LEFT cuts a binary value by bytes; what it leaves of no bytes is still a blob, not Null.
TEST_F(ByteArrays, LeftOfABinaryValue) {
  insert(1, Variant(Bytes{0x01, 0x00, 0xff}));
  insert(2, Variant(Bytes{}));
  auto rs = conn_->Execute("SELECT left(dado, 2) AS dois, left(dado, 0) AS nada FROM arquivo ORDER BY id");
  EXPECT_EQ(rs->Field("dois"), Variant(Bytes{0x01, 0x00}));
  EXPECT_EQ(rs->Field("nada"), Variant(Bytes{}));
  rs->MoveNext();
  EXPECT_EQ(rs->Field("dois"), Variant(Bytes{}));
  EXPECT_EQ(rs->Field("nada"), Variant(Bytes{}));
}

TEST_F(ByteArrays, OneOfTwoGigabytesIsRefusedAsTooBig) {
  insert(1, Variant(Bytes{0x01, 0x00, 0xff}));
  // Zero bytes: with the length cut to 32 bits the engine took them for an empty text.
  Bytes huge(size_t{1} << 31);
  const ComError e = testing::raised([&] { insert(2, Variant(std::move(huge))); });
  EXPECT_EQ(e.number(), err::kStatementRefused);
  EXPECT_EQ(e.description(), "string or blob too big");
  EXPECT_EQ(stored(), "blob:3");
}

}  // namespace
}  // namespace nexolum::db
