// quorvane import: the rows of a CSV file through the CRM operations, as a seller.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <stdexcept>

#include "crm_run.h"
#include "directory.h"
#include "nexolum/frame/error.h"
#include "progress.h"
#include "reject_file.h"
#include "row_batches.h"
#include "row_importers.h"
#include "row_source.h"
#include "seller_login.h"
#include "transfer_commands.h"
#include "transfer_options.h"

namespace quorvane::transfer {
namespace {

constexpr std::string_view kUsage =
    "usage: quorvane import companies|contacts|deals FILE (--db PATH | --connection STRING) --as LOGIN\n"
    "                       [--dry-run] [--encoding cp1252]\n"
    "  the password of LOGIN is read from QUORVANE_PASSWORD, else asked for on the terminal,\n"
    "  else read from the first line of standard input; with --connection - the connection\n"
    "  string is read from that first line (and the password from the next)\n";

// The usage session's two rows.
constexpr size_t kLoginOids = 2;

// Both counts grow at different moments: rows as soon as a row is submitted, imported only when
// the batch holding it has ended. While a batch is open, imported therefore lags behind.
struct Counts {
  size_t rows = 0;
  size_t imported = 0;
};

std::unique_ptr<RowImporter> importer_for(Kind kind, CRM& crm, Directory& directory, const Seller& seller) {
  switch (kind) {
    case Kind::kCompanies: return company_importer(crm, directory);
    case Kind::kContacts: return contact_importer(crm, directory, seller);
    case Kind::kDeals: return deal_importer(crm, directory);
  }
  // Reached only by a value outside the three cases. The caller uses the result untested, so a new
  // kind needs its case above.
  return nullptr;
}

// Called once the last batch has ended, so that imported and refused add up to rows: 500 rows with
// 20 refused give 480 imported.
void print_summary(const TransferOptions& o, const Counts& counts, const RejectFile& rejects, double seconds) {
  std::cout << kind_name(o.kind) << (o.dry_run ? " (dry run, nothing written): " : ": ") << counts.imported
            << (o.dry_run ? " of " + std::to_string(counts.rows) + " rows would be imported, "
                          : " of " + std::to_string(counts.rows) + " rows imported, ")
            << rejects.count() << " refused";
  if (rejects.count() > 0) std::cout << " (listed in " << rejects.path().string() << ")";
  char time[32];
  std::snprintf(time, sizeof time, "%.1f", seconds);
  std::cout << ", " << time << " s\n";
}

// Every row of `source` through `batches`, its outcome into `rejects` and `counts`.
void import_rows(RowSource& source, RowImporter& importer, RowBatches& batches, RejectFile& rejects,
                 Counts& counts, Progress& progress) {
  InputRow row;
  while (source.next(row)) {
    // Both closures share this row, which has to outlive the loop's pass: apply may run again in a
    // replay, and settle runs only when the batch ends, perhaps hundreds of rows later.
    auto shared = std::make_shared<const InputRow>(std::move(row));
    row = InputRow();
    RowTask task;
    task.oids = importer.oids(*shared);
    task.apply = [shared, &importer] {
      // A row the source found faulty still takes its turn as a task, so its refusal reaches the
      // reject file in the order of the input.
      if (!shared->problem.empty()) throw RowRefused(shared->problem);
      importer.apply(*shared);
    };
    // Runs only from within submit() or finish(), so the captured references are still alive. When
    // an error ends the run, the rows of the open batch are never settled: they appear neither as
    // imported nor in the reject file.
    task.settle = [shared, &importer, &rejects, &counts](const std::optional<std::string>& refusal) {
      importer.settled(*shared, !refusal);
      if (refusal) rejects.add(*shared, *refusal);
      else ++counts.imported;
    };
    batches.submit(std::move(task));
    progress.update(++counts.rows, source.bytes_read());
  }
  // Settles the last batch, which nothing else would end. If OIDs never run short, 1200 rows end
  // as two batches of 500 inside the loop and the remaining 200 here; without this call those
  // would be rolled back.
  batches.finish();
}

}  // namespace

// Returns 0 when no row was refused, 1 when some were or when the run stopped after importing
// some, and 2 when it stopped with none imported or never started.
int import_command(int argc, char** argv) {
  TransferOptions options;
  std::unique_ptr<RowSource> source;
  try {
    options = parse_options(argc, argv, true);
    // Opened before the password is read, so that a bad file or header ends the command without
    // asking for anything or connecting.
    source = std::make_unique<RowSource>(options.file, options.kind, options.encoding);
  } catch (const std::invalid_argument& e) {
    std::cerr << "quorvane import: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::runtime_error& e) {
    std::cerr << "quorvane import: " << options.file << ": " << e.what() << "\n";
    return 2;
  }
  const auto password = read_password(options.login);
  if (!password) {
    std::cerr << "quorvane import: no password for " << options.login << "\n";
    return 2;
  }

  Counts counts;
  int status = 0;
  // A new thread meets the condition of OidHeadroom that its allocator holds no range yet. Counts
  // and status are captured by reference and read after the call.
  on_own_thread([&] {
    std::unique_ptr<RejectFile> rejects;
    std::unique_ptr<Progress> progress;
    try {
      // Declared before the batches and so destroyed after them: their destructor may still have
      // to roll back on this connection.
      CrmRun run(options.connection_string);
      RowBatches batches(*run.crm, options.dry_run);
      Seller seller;
      try {
        batches.run_alone(kLoginOids, [&] { seller = log_in(*run.crm, options.login, *password, "quorvane import"); });
      } catch (const std::runtime_error& e) {
        std::cerr << "quorvane import: " << e.what() << "\n";
        status = 2;
        return;
      }
      Directory directory(*run.crm, seller);
      auto importer = importer_for(options.kind, *run.crm, directory, seller);
      // Created only after the login, because creating it empties the reject file of an earlier
      // run; a failed login leaves that one as it was.
      rejects = std::make_unique<RejectFile>(reject_path(options.file), source->separator(),
                                             source->header().own_names());
      progress = std::make_unique<Progress>(std::cerr, isatty(STDERR_FILENO) == 1, source->size());
      import_rows(*source, *importer, batches, *rejects, counts, *progress);
      progress->finish(counts.rows, source->bytes_read());
      // In a dry run the login's own transaction was rolled back, so no usage session is left to
      // end.
      if (!options.dry_run) log_out(*run.crm, seller);
      rejects->close();
      print_summary(options, counts, *rejects, progress->elapsed());
      status = rejects->count() > 0 ? 1 : 0;
    } catch (const nexolum::ComError& e) {
      std::cerr << "quorvane import: stopped after " << counts.rows << " rows (" << counts.imported
                << " imported): " << refusal_text(e) << "\n";
      // Batches already committed stay in the database, hence 1 rather than 2. If the first 500
      // rows were settled as imported and row 620 raises, the message says 619 rows and 500
      // imported.
      status = counts.imported > 0 ? 1 : 2;
    } catch (const std::runtime_error& e) {
      std::cerr << "quorvane import: stopped after " << counts.rows << " rows (" << counts.imported
                << " imported): " << e.what() << "\n";
      status = counts.imported > 0 ? 1 : 2;
    }
  });
  return status;
}

}  // namespace quorvane::transfer
