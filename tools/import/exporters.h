// What export writes for each kind of file: the rows the run's seller may see, through the same
// visibility subqueries that pages embed (CRM.String_Empresa_Vendedor with the customers,
// CRM.String_Negocio_Vendedor for open, closed and lost deals), in the columns of file_kinds.h
// and in OID order. References go out by name, numbers and dates as the Brazilian settings
// write them ("1234,5", "05/03/2025"), text cells guarded against formulas.
//
// A reference that has no name that import could find again (a company owner without a login,
// a deal's contact who is not a contact of the deal's company, a referrer that is no company, a
// category name holding the list separator) is written empty and reported through `warn`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "directory.h"
#include "file_kinds.h"

namespace quorvane::transfer {

using RowWriter = std::function<void(const std::vector<std::string>& cells)>;
using Warn = std::function<void(const std::string& message)>;

// Writes the kind's rows through `write`; returns how many.
size_t export_companies(CRM& crm, Directory& directory, const RowWriter& write, const Warn& warn);
size_t export_contacts(CRM& crm, Directory& directory, const RowWriter& write, const Warn& warn);
size_t export_deals(CRM& crm, Directory& directory, const Seller& seller, const RowWriter& write, const Warn& warn);

// Guards the kind's text cells against formulas (csv_text.h).
void guard_text_cells(Kind kind, std::vector<std::string>& cells);

// The name of the object `oid` refers to when `index` holds it; empty for none (Null, 0), and
// empty with a warning naming `what` when the index has no such object.
std::string name_or_warn(const NameIndex& index, const nexolum::Variant& oid, const Warn& warn,
                         const std::string& what);

// A field's value as a cell: empty for Null and Empty, else the value's text.
std::string cell_text(const nexolum::Variant& value);

}  // namespace quorvane::transfer
