// Attached files keep their content byte for byte: a 5 MB file holding every byte value, and an
// empty one, come back the same through the component; a file larger than the database accepts is refused with
// the database's error and nothing is stored.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "../crm/crm_fixture.h"

namespace quorvane {
namespace {

using nexolum::Bytes;
using nexolum::Variant;
using nexolum::testing::query_text;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

// Pseudo-random bytes (a fixed seed), so that every byte value occurs at every kind of place.
Bytes file_content(size_t size) {
  std::mt19937 random(20240305);
  Bytes content(size);
  for (auto& b : content) b = static_cast<uint8_t>(random());
  return content;
}

Bytes read_back(CRM& crm, int32_t id) {
  std::string query = "SELECT dado FROM crm_arquivo WHERE id = " + std::to_string(id);
  const auto rs = crm.NexConn()->RunSQL(query);
  Bytes content = nexolum::to_bytes(rs->Field("dado"));
  rs->Close();
  return content;
}

TEST(StoredFiles, FiveMegabytesComeBackByteForByte) {
  TestDatabase db;
  on_crm_thread(db, [&](CrmPage& page) {
    const Bytes content = file_content(5 * 1024 * 1024);
    ASSERT_EQ(std::set<uint8_t>(content.begin(), content.end()).size(), 256u);
    EXPECT_EQ(page.crm->Adicionar_Arquivo(Variant(content), Variant("grande.bin"), Variant(500001), "",
                                          Variant(100001)),
              Variant(int16_t{0}));
    const Bytes stored = read_back(*page.crm, 1);
    ASSERT_EQ(stored.size(), content.size());
    EXPECT_TRUE(stored == content);
    EXPECT_EQ(query_text(db, "SELECT length(dado) FROM crm_arquivo WHERE id = 1"), "5242880");
  });
}

TEST(StoredFiles, NoBytesOneByteAndNulBytesAreKept) {
  TestDatabase db;
  on_crm_thread(db, [&](CrmPage& page) {
    for (const Bytes& content : {Bytes{0}, Bytes{0, 0, 0}, Bytes{0xFF}, Bytes{'a', 0, 'b'}, Bytes{}}) {
      page.crm->Adicionar_Arquivo(Variant(content), Variant("f"), Variant(1), "", Variant(1));
    }
    EXPECT_TRUE(read_back(*page.crm, 1) == (Bytes{0}));
    EXPECT_TRUE(read_back(*page.crm, 2) == (Bytes{0, 0, 0}));
    EXPECT_TRUE(read_back(*page.crm, 3) == (Bytes{0xFF}));
    EXPECT_TRUE(read_back(*page.crm, 4) == (Bytes{'a', 0, 'b'}));
    // An empty file is a content of no bytes, not a missing one.
    EXPECT_TRUE(read_back(*page.crm, 5).empty());
    EXPECT_EQ(query_text(db, "SELECT CASE WHEN dado IS NULL THEN 'null' ELSE 'bytes:' || length(dado) END"
                             " FROM crm_arquivo WHERE id = 5"),
              "bytes:0");
    // On the embedded engine, bytes and not a text of no characters.
    if (db.engine() == nexolum::testing::Engine::Embedded) {
      EXPECT_EQ(query_text(db, "SELECT typeof(dado) FROM crm_arquivo WHERE id = 5"), "blob");
    }
  });
}

// The embedded engine accepts at most 1,000,000,000 bytes in one value.
TEST(StoredFiles, LargerThanTheDatabaseAcceptsIsRefusedAndNothingIsStored) {
  EMBEDDED_ENGINE_ONLY("the server stores values of up to a gigabyte, and a test of that size would take minutes");
  TestDatabase db;
  on_crm_thread(db, [&](CrmPage& page) {
    const nexolum::ComError e = nexolum::testing::raised([&] {
      page.crm->Adicionar_Arquivo(Variant(Bytes(1'000'000'001, 0x5A)), Variant("enorme.bin"), Variant(1), "",
                                  Variant(1));
    });
    EXPECT_EQ(e.source(), "Quorvane.CRM.Adicionar_Arquivo");
    EXPECT_NE(e.description().find("too big"), std::string::npos) << e.description();
    EXPECT_EQ(query_text(db, "SELECT count(*) FROM crm_arquivo"), "0");
  });
}

}  // namespace
}  // namespace quorvane
