// Stored procedures. On PostgreSQL a procedure with output parameters is a function whose OUT
// parameters are the columns of its result (atualoid: SELECT * FROM atualoid() gives the column
// novooid); other engines run the ODBC call escape {call name(...)} and the procedure returns
// its outputs as a row. Either way each output parameter takes the column of its own name.
#include "nexolum/data/odbc/errors.h"
#include "nexolum/data/odbc/session.h"
#include "nexolum/frame/text.h"

namespace nexolum::odbc {

void Session::call_procedure(std::string_view name, std::vector<db::ProcedureParameter>& params) {
  check_open();
  const std::string reference = name_reference(name);
  if (reference != name) {
    throw ComError(err::kStatementRefused, std::string(kSource),
                   "Could not find stored procedure '" + std::string(name) + "'.");
  }
  std::vector<Variant> inputs;
  std::string marks;
  for (const auto& p : params) {
    if (p.direction != db::direction::kInput && p.direction != db::direction::kInputOutput) continue;
    marks += marks.empty() ? "?" : ", ?";
    inputs.push_back(p.value);
  }
  const std::string sql = engine_ == Engine::PostgreSQL ? "SELECT * FROM " + reference + "(" + marks + ")"
                                                        : "{call " + reference + "(" + marks + ")}";
  const db::ResultSet result = execute(sql, inputs, 1, nullptr);
  if (result.rows.empty()) return;
  for (auto& p : params) {
    if (p.direction == db::direction::kInput) continue;
    std::string_view bare = p.name;
    if (!bare.empty() && (bare.front() == '@' || bare.front() == ':')) bare.remove_prefix(1);
    for (size_t c = 0; c < result.columns->size(); ++c) {
      if (text::iequals((*result.columns)[c].name, bare)) p.value = result.rows[0][c];
    }
  }
}

}  // namespace nexolum::odbc
