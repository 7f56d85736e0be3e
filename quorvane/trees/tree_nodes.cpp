#include "quorvane/trees/tree_nodes.h"

#include <memory>

#include "nexolum/data/db/recordset.h"

namespace quorvane {

std::vector<TreeRow> read_nodes(const std::string& connection_string, const std::string& query) {
  namespace db = nexolum::db;
  // Closed by its destructor when the open or the query fails.
  auto connection = std::make_shared<db::Connection>();
  connection->ConnectionString(connection_string);
  connection->CursorLocation(db::location::kClient);
  connection->Mode(db::mode::kRead);
  connection->Open();
  std::vector<TreeRow> nodes;
  {
    auto rs = std::make_shared<db::Recordset>();
    rs->Open(query, connection, db::cursor::kForwardOnly, db::lock::kReadOnly);
    for (; !rs->IsEOF(); rs->MoveNext()) {
      nodes.push_back({rs->Field("oid"), rs->Field("nome")});
    }
    rs->Close();
  }
  connection->Close();
  return nodes;
}

TreeNode to_node(const TreeRow& row) { return {nexolum::to_long(row.oid), nexolum::to_text(row.nome)}; }

}  // namespace quorvane
