// What every engine refuses in a statement's text before it runs any of it.
#include "nexolum/data/db/engine.h"
#include "nexolum/frame/error.h"

namespace nexolum::db {

void refuse_nul(std::string_view sql, std::string_view source) {
  const size_t position = sql.find('\0');
  if (position == std::string_view::npos) return;
  std::string message = "The statement holds a NUL character (at byte ";
  message.append(std::to_string(position + 1)).append("); nothing of it was run.");
  throw ComError(err::kStatementRefused, std::string(source), std::move(message));
}

}  // namespace nexolum::db
