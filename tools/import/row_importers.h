// What one row of each kind of file does: its checks, then the CRM operations that the pages
// call for it, as the run's seller. Every check that can refuse the row comes before the first
// operation call; what an operation can still refuse after that is undone by the row's
// savepoint (row_batches.h).
#pragma once

#include <memory>

#include "directory.h"
#include "file_kinds.h"
#include "row_source.h"
#include "seller_login.h"

namespace quorvane::transfer {

class RowImporter {
 public:
  virtual ~RowImporter() = default;
  // The most OIDs the row's operations take.
  virtual size_t oids(const InputRow& row) const = 0;
  // Checks the row and calls its operations. Raises RowRefused with the reason the row is not
  // imported, or what an operation raises. May run more than once for the same row.
  virtual void apply(const InputRow& row) = 0;
  // Told once a row's outcome is final: `written` false undoes what apply() noted of the row
  // (later rows of the file are checked against the rows written before them).
  virtual void settled(const InputRow& row, bool written) = 0;
};

std::unique_ptr<RowImporter> company_importer(CRM& crm, Directory& directory);
std::unique_ptr<RowImporter> contact_importer(CRM& crm, Directory& directory, const Seller& seller);
std::unique_ptr<RowImporter> deal_importer(CRM& crm, Directory& directory);

// The value of a required column, or RowRefused naming it when the cell is empty.
const std::string& required(const InputRow& row, Kind kind, size_t column);

}  // namespace quorvane::transfer
