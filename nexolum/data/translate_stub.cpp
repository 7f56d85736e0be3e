// Placeholder until the translation is written: only the SQL Server marker is honoured.
#include "nexolum/data/translate.h"

#include "nexolum/frame/error.h"

namespace nexolum {

bool translate_sql(std::string&, const std::string& pservidor) {
  if (pservidor == "SQLSERVER") return true;
  raise_runtime(err::kNoSuchMember);
}

}  // namespace nexolum
