// Values between the server engine and the libraries: parameters bound to statements, columns
// read by the kind their declared type gives. Texts travel as UTF-16 (the driver's wide
// characters), so no client character set can change them; numbers as binary integers and
// doubles, dates as timestamp structures, bytes as they are: everything round-trips exactly.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "nexolum/data/db/types.h"
#include "nexolum/data/odbc/dialect.h"
#include "nexolum/frame/variant.h"

namespace nexolum::odbc {

// The kind of values a column of ODBC type `sql_type` holds.
db::FieldKind kind_of_sql_type(SQLSMALLINT sql_type);

// The buffers of one execution's parameters; they must live until the statement has run.
class ParameterBuffers {
 public:
  // Binds `values` to the parameter markers 1..n of `stmt`: Null, Empty and Missing as NULL,
  // integers and whole Doubles as integers, other Doubles as doubles, dates as timestamps, texts
  // as wide texts, bytes as binary. Raises 13 (type mismatch) for arrays and objects,
  // -2147217900 ("string or blob too big: ...") for a text or byte array longer than
  // `max_value_bytes` (a text counted in UTF-8 bytes), before anything of it is copied or sent,
  // and the driver's error when it refuses a binding.
  void bind(SQLHSTMT stmt, const std::vector<Variant>& values, size_t max_value_bytes);

 private:
  struct Buffer {
    std::vector<unsigned char> data;
    SQL_TIMESTAMP_STRUCT timestamp{};
    SQLLEN indicator = 0;
  };
  std::deque<Buffer> buffers_;  // a deque keeps the addresses bound to the statement
};

// The longest text or byte array, in bytes, that the engine stores in one value: PostgreSQL's
// largest field is 1 GB, SQL Server's (max) types hold 2 GB less a byte.
size_t max_value_bytes(Engine engine);

// Reads column `column` (1-based) of the current row as a value of `kind`: NULL as Null, whole
// numbers by db::whole_number, reals as Double, dates as Date, texts as String, binary as Bytes.
Variant read_column(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT sql_type, db::FieldKind kind);

// Texts between UTF-8 and the driver's UTF-16 wide characters.
std::u16string to_utf16(std::string_view utf8);
std::string from_utf16(const char16_t* text, size_t length);

}  // namespace nexolum::odbc
