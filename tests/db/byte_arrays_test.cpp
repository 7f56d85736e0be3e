// Byte arrays on the engine the suite runs on: one of no bytes is stored as bytes of no bytes
// (not as Null) and read back as an empty byte array, bound as a parameter and written through a
// record set alike; one longer than the engine stores is refused with the engine's error and
// stores nothing, also at 2 GB, where a length counted in 32 bits turns negative.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fixtures.h"
#include "nexolum/data/db/connection.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/error.h"

namespace nexolum::db {
namespace {


class ByteArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine's own name of the type of bytes.
    const char* bytes_type = db_.engine() == testing::Engine::Embedded ? "BLOB" : "BYTEA";
    testing::exec_sql(db_, std::string("CREATE TABLE arquivo (id INTEGER PRIMARY KEY, dado ") + bytes_type + ")");
    conn_->ConnectionString(db_.connection_string());
    conn_->Open();
  }

  // The kind of stored bytes that stored() writes: the embedded engine's own name ("blob", where
  // a text would be "text"); "bytes" on the server, whose column holds nothing else.
  std::string bytes_kind() const { return db_.engine() == testing::Engine::Embedded ? "blob" : "bytes"; }

  // The stored kind and length of each row's content, in id order ("blob:0,null:").
  std::string stored() {
    const std::string kind = db_.engine() == testing::Engine::Embedded ? "typeof(dado)" : "'bytes'";
    return testing::query_list(db_, "SELECT CASE WHEN dado IS NULL THEN 'null:' ELSE " + kind +
                                        " || ':' || length(dado) END FROM arquivo ORDER BY id");
  }

  // The number of rows whose content equals `content`, bound as a parameter.
  std::string count_equal_to(const Bytes& content) {
    auto rs = conn_->session().run("SELECT count(*) FROM arquivo WHERE dado = ?", {Variant(content)}, 0, nullptr);
    return to_text(rs.rows.at(0).at(0));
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
  EXPECT_EQ(stored(), bytes_kind() + ":0," + bytes_kind() + ":0,null:");

  auto rs = conn_->Execute("SELECT dado FROM arquivo ORDER BY id");
  for (int id = 1; id <= 2; ++id, rs->MoveNext()) {
    ASSERT_EQ(rs->Field("dado").type(), VarType::Bytes) << id;
    EXPECT_TRUE(rs->Field("dado").as_bytes().empty()) << id;
  }
  EXPECT_TRUE(rs->Field("dado").is_null());
  // The empty content is found again by its value.
  EXPECT_EQ(count_equal_to(Bytes{}), "2");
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
  // The engine's text; the server's goes on with the sizes.
  EXPECT_EQ(e.description().rfind("string or blob too big", 0), 0u) << e.description();
  EXPECT_EQ(stored(), bytes_kind() + ":3");
}

}  // namespace
}  // namespace nexolum::db
