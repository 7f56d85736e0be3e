// Placeholder until the dialect adaptation is written: statements pass unchanged.
#include "nexolum/data/sqlite/dialect.h"

#include <sqlite3.h>

#include "nexolum/frame/text.h"

namespace nexolum::sqlite {

std::string adapt_sql(std::string_view sql) {
  if (nexolum::text::iequals(nexolum::text::trim(sql), "set language portuguese")) return "";
  return std::string(sql);
}

void register_functions(sqlite3*) {}

}  // namespace nexolum::sqlite
