/*
 * Runs one query on a connection opened for it and copies the rows into plain nodes, which stay
 * valid after the record set and connection are closed.
 */
#include "quorvane/trees/tree_nodes.h"

#include <memory>

#include "nexolum/data/db/recordset.h"

namespace quorvane {

std::vector<TreeNode> read_nodes(const std::string& connection_string, const std::string& query) {
  namespace db = nexolum::db;
  // Closed by its destructor when the open or the query fails.
  auto connection = std::make_shared<db::Connection>();
  // Set before Open, so the connection is opened with these properties.
  connection->ConnectionString(connection_string);
  connection->CursorLocation(db::location::kClient);
  connection->Mode(db::mode::kRead);
  connection->Open();
  std::vector<TreeNode> nodes;
  {
    auto rs = std::make_shared<db::Recordset>();
    rs->Open(query, connection, db::cursor::kForwardOnly, db::lock::kReadOnly);
    for (; !rs->IsEOF(); rs->MoveNext()) {
      nodes.push_back({nexolum::to_long(rs->Field("oid")), nexolum::to_text(rs->Field("nome"))});
    }
    // The record set is closed before the connection it reads from.
    rs->Close();
  }
  connection->Close();
  return nodes;
}

}  // namespace quorvane
