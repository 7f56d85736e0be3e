// quorvane import and quorvane export. Each returns the process exit code.
#pragma once

namespace quorvane::transfer {

// quorvane import companies|contacts|deals FILE (--db PATH | --connection STRING) --as LOGIN
//                 [--dry-run] [--encoding cp1252]
// 0: every row imported; 1: some rows refused (listed in the reject file) or the run stopped
// on a failure of the database; 2: nothing imported (the command line, the file, the log-in).
int import_command(int argc, char** argv);

// quorvane export companies|contacts|deals (--db PATH | --connection STRING) --as LOGIN
//                 [--separator ';'|','] [FILE]
// 0: written; 1: the export failed; 2: the command line or the log-in.
int export_command(int argc, char** argv);

}  // namespace quorvane::transfer
