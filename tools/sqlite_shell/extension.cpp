// Entry point of the shell extension: registers the index functions (nexolum_upper) on the
// shell's connection. The shell and the libraries share the system's engine library, so the
// registration goes through the libraries' own code.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "nexolum/data/sqlite/dialect.h"

extern "C" {

// The name the shell derives from the file name libnexolum_sqlite.so.
__attribute__((visibility("default"))) int sqlite3_nexolumsqlite_init(sqlite3* db, char** /*error*/,
                                                                       const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  nexolum::sqlite::register_index_functions(db);
  return SQLITE_OK;
}

}  // extern "C"
