// quorvane export: the rows a seller may see, as a CSV file that import reads back.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "crm_run.h"
#include "csv_text.h"
#include "csv_writer.h"
#include "directory.h"
#include "exporters.h"
#include "nexolum/frame/error.h"
#include "row_batches.h"
#include "seller_login.h"
#include "transfer_commands.h"
#include "transfer_options.h"

namespace quorvane::transfer {
namespace {

constexpr std::string_view kUsage =
    "usage: quorvane export companies|contacts|deals (--db PATH | --connection STRING) --as LOGIN\n"
    "                       [--separator ';'|','] [FILE]\n"
    "  writes standard output without FILE; --connection - and the password of LOGIN are read as\n"
    "  import reads them\n";

size_t export_kind(Kind kind, CRM& crm, Directory& directory, const Seller& seller, const RowWriter& write,
                   const Warn& warn) {
  // Only the deals export is given the seller; the other two work from the directory's visibility
  // data alone.
  switch (kind) {
    case Kind::kCompanies: return export_companies(crm, directory, write, warn);
    case Kind::kContacts: return export_contacts(crm, directory, write, warn);
    case Kind::kDeals: return export_deals(crm, directory, seller, write, warn);
  }
  return 0;
}

// Writes the file under a temporary name beside it and renames it at the end, so that a failed
// export leaves no half-written file where a full one is expected.
class Output {
 public:
  explicit Output(const std::string& file) : file_(file) {
    // Without a file name partial_ stays empty, which tells the destructor that there is nothing
    // to remove.
    if (file_.empty()) return;
    partial_ = file_ + ".partial";
    out_.open(partial_, std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("cannot write " + partial_);
  }
  ~Output() {
    if (!partial_.empty() && !done_) {
      // The stream is closed first because some platforms refuse to delete an open file. The
      // error_code form of remove keeps a failed deletion from throwing out of the destructor.
      out_.close();
      std::error_code ignored;
      std::filesystem::remove(partial_, ignored);
    }
  }
  std::ostream& stream() { return file_.empty() ? std::cout : out_; }
  void commit() {
    // Buffered output can fail as late as the flush, so the stream's state is tested only after
    // it.
    stream().flush();
    if (!stream()) throw std::runtime_error("cannot write " + (file_.empty() ? "standard output" : partial_));
    if (file_.empty()) return;
    out_.close();
    // "deals.csv.partial" becomes "deals.csv" here. done_ is set after the rename, so if the
    // rename throws, the destructor still removes the partial file.
    std::filesystem::rename(partial_, file_);
    done_ = true;
  }

 private:
  std::string file_;
  std::string partial_;
  std::ofstream out_;
  bool done_ = false;
};

}  // namespace

// Exit codes: 2 when the options, the password or the login fail, 1 when the export itself fails,
// 0 otherwise.
int export_command(int argc, char** argv) {
  TransferOptions options;
  try {
    options = parse_options(argc, argv, false);
  } catch (const std::invalid_argument& e) {
    std::cerr << "quorvane export: " << e.what() << "\n" << kUsage;
    return 2;
  }
  const auto password = read_password(options.login);
  if (!password) {
    std::cerr << "quorvane export: no password for " << options.login << "\n";
    return 2;
  }
  int status = 0;
  // The lambda works on locals of this function by reference, status among them, so it must have
  // ended before on_own_thread returns.
  on_own_thread([&] {
    try {
      CrmRun run(options.connection_string);
      Seller seller;
      // The login has a try of its own so that its failure gives status 2; the outer handlers
      // would turn the same exception into status 1.
      try {
        seller = log_in(*run.crm, options.login, *password, "quorvane export");
      } catch (const std::runtime_error& e) {
        std::cerr << "quorvane export: " << e.what() << "\n";
        status = 2;
        return;
      }
      // The directory is read before the output is opened, so a failing reference query leaves no
      // trace of a file.
      Directory directory(*run.crm, seller);
      Output output(options.file);
      // The byte order mark has to be the first bytes of the output, ahead of the header row.
      output.stream() << csv::kUtf8Bom;
      csv::Writer writer(output.stream(), options.separator);
      writer.write(header_names(options.kind));
      size_t warnings = 0;
      const size_t rows = export_kind(
          options.kind, *run.crm, directory, seller, [&](const auto& cells) { writer.write(cells); },
          [&](const std::string& message) {
            ++warnings;
            std::cerr << "quorvane export: " << message << "\n";
          });
      // This comes after the last row: an exception before this point leaves done_ false, and the
      // partial file is removed while the stack unwinds.
      output.commit();
      log_out(*run.crm, seller);
      // The summary and the warnings go to standard error, since standard output may be carrying
      // the CSV. With a file and 3 warnings it reads "deals: 12 rows exported to d.csv, 3 warnings
      // above".
      std::cerr << kind_name(options.kind) << ": " << rows << " rows exported"
                << (options.file.empty() ? "" : " to " + options.file)
                << (warnings ? ", " + std::to_string(warnings) + " warnings above" : "") << "\n";
    } catch (const nexolum::ComError& e) {
      std::cerr << "quorvane export: " << refusal_text(e) << "\n";
      status = 1;
    } catch (const std::exception& e) {
      std::cerr << "quorvane export: " << e.what() << "\n";
      status = 1;
    }
  });
  return status;
}

}  // namespace quorvane::transfer
