// The objects that rows name (cities, company categories, roles, companies, sellers, the
// contacts of a company), read from the store once per run, each with its OID; and what the
// seller of the run may see. Names are compared upper-cased with the engine's case mapping, as
// the duplicate-name rule of companies and cities compares them; a name that more than one
// object carries is refused as ambiguous instead of one of them being picked.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quorvane/crm/crm.h"
#include "seller_login.h"

namespace quorvane::transfer {

// Why a row is not imported; its message goes to the reject file.
class RowRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Names to OIDs and back, for one kind of object (`what`, as messages name it: "city").
class NameIndex {
 public:
  explicit NameIndex(std::string what) : what_(std::move(what)) {}

  void add(int32_t oid, const std::string& name);
  // The OID of the one object called `name`; raises RowRefused when none or several are.
  int32_t find(const std::string& name) const;
  // The name of `oid`, or nullptr when the index does not hold it.
  const std::string* name_of(int32_t oid) const;

 private:
  std::string what_;
  std::unordered_map<std::string, std::vector<int32_t>> by_name_;
  std::unordered_map<int32_t, std::string> by_oid_;
};

class Directory {
 public:
  // Reads the reference objects and the seller's visibility lists through the CRM (its
  // connection open): the sellers the seller sees (GrupoUsuarios.fUsuariosVisiveis) and the
  // companies (CRM.String_Empresa_Vendedor with the customers).
  Directory(CRM& crm, const Seller& seller);

  const NameIndex& cities() const { return cities_; }
  const NameIndex& categories() const { return categories_; }  // those below the company root 46
  const NameIndex& roles() const { return roles_; }
  const NameIndex& companies() const { return companies_; }    // every company, seen or not
  const NameIndex& sellers() const { return sellers_; }        // logins of seller persons

  // A company the seller may see, by name; raises RowRefused for one not found or not seen.
  int32_t visible_company(const std::string& name) const;
  bool company_visible(int32_t company) const { return visible_companies_.contains(company); }
  // The seller a row names by login, which must be one the run's seller sees; empty text is the
  // run's seller.
  int32_t visible_seller(const std::string& login) const;
  // Any seller with a login; empty text is the run's seller.
  int32_t any_seller(const std::string& login) const;
  bool seller_visible(int32_t person) const { return visible_sellers_.contains(person); }
  // The contacts of `company` (persons grouped into it in a role), read on first use.
  const NameIndex& contacts_of(int32_t company);

  // The text of the visible-companies subquery, for the export's own queries.
  const std::string& company_subquery() const { return company_subquery_; }

 private:
  void read_categories();
  void read_sellers();

  CRM& crm_;
  int32_t seller_;
  NameIndex cities_{"city"};
  NameIndex categories_{"company category"};
  NameIndex roles_{"role"};
  NameIndex companies_{"company"};
  NameIndex sellers_{"seller login"};
  std::unordered_set<int32_t> visible_sellers_;
  std::unordered_set<int32_t> visible_companies_;
  std::string company_subquery_;
  std::unordered_map<int32_t, NameIndex> contacts_;
};

// Runs `query` on the CRM's connection (read-only) and calls `each` with every row's record set.
void for_each_row(CRM& crm, std::string query, const std::function<void(nexolum::db::Recordset&)>& each);

}  // namespace quorvane::transfer
