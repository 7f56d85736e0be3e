/*
 * Loads the name-to-OID tables of the reference objects when a Directory is built and answers
 * later lookups from memory; only the contacts of a company are queried afterwards, at the first
 * request for that company. The SQL here runs through for_each_row, whose callback puts each row
 * into an index or a set. Lookups by name end in NameIndex::find, which raises RowRefused rather
 * than return a doubtful OID, and the visible_ lookups then test the OID against the sets of what
 * the run's seller may see. Those sets are filled once, so changes in the store during a run go
 * unnoticed.
 */
#include "directory.h"

#include <deque>

#include "field_values.h"
#include "nexolum/frame/convert.h"
#include "nexolum/frame/text.h"

namespace quorvane::transfer {
namespace {

using nexolum::to_long;
using nexolum::to_text;

constexpr int32_t kCompanyCategoryRoot = 46;
constexpr int16_t kGroupsBelow = 3;  // fUsuariosVisiveis: the groups below the seller's own

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

void for_each_row(CRM& crm, std::string query, const std::function<void(nexolum::db::Recordset&)>& each) {
  // The end is tested before the first call, so an empty result never reaches `each`. The loop
  // does the advancing, so a callback must only read fields and not move the record set.
  const nexolum::db::RecordsetRef rs = crm.NexConn()->RunSQL(query);
  for (; !rs->IsEOF(); rs->MoveNext()) each(*rs);
  rs->Close();
}

void NameIndex::add(int32_t oid, const std::string& name) {
  // Without this test a second listing would push the same OID again, and find would then refuse a
  // unique name as ambiguous. The first name given for an OID is the one kept.
  if (by_oid_.contains(oid)) return;  // an object listed twice (a contact with two roles)
  by_name_[nexolum::text::upper(name)].push_back(oid);
  by_oid_.emplace(oid, name);
}

int32_t NameIndex::find(const std::string& name) const {
  const auto it = by_name_.find(nexolum::text::upper(name));
  if (it == by_name_.end()) throw RowRefused("no " + what_ + " is called " + quoted(name));
  // Several OIDs under one key are different objects, since add drops repeats: "Centro" and
  // "CENTRO" with two OIDs give a list of size 2 and are refused.
  if (it->second.size() > 1) {
    throw RowRefused(std::to_string(it->second.size()) + " objects are called " + quoted(name) + " as " + what_ +
                     ": the name does not say which");
  }
  return it->second.front();
}

const std::string* NameIndex::name_of(int32_t oid) const {
  const auto it = by_oid_.find(oid);
  // The pointer leads into by_oid_, whose elements stay in place when more are added, so it holds
  // as long as the index itself does.
  return it == by_oid_.end() ? nullptr : &it->second;
}

Directory::Directory(CRM& crm, const Seller& seller) : crm_(crm), seller_(seller.person) {
  for_each_row(crm, "SELECT c.oid, i.NOME FROM cidade c JOIN item_r i ON i.OID = c.oid",
               [&](auto& rs) { cities_.add(to_long(rs.Field("oid")), to_text(rs.Field("NOME"))); });
  for_each_row(crm, "SELECT OID, NOME FROM cargo_r",
               [&](auto& rs) { roles_.add(to_long(rs.Field("OID")), to_text(rs.Field("NOME"))); });
  for_each_row(crm, "SELECT oid, NOME FROM PessoaJuridica_r",
               [&](auto& rs) { companies_.add(to_long(rs.Field("oid")), to_text(rs.Field("NOME"))); });
  read_categories();
  read_sellers();

  // The subquery text is kept as well as its result: the set answers company_visible without SQL,
  // while the text can be embedded in other queries.
  company_subquery_ = to_text(crm.String_Empresa_Vendedor(seller_, true));
  for_each_row(crm, "SELECT oid FROM PessoaJuridica_r WHERE oid IN (" + company_subquery_ + ")",
               [&](auto& rs) { visible_companies_.insert(to_long(rs.Field("oid"))); });
}

// The categories of the company tree: every category below the root 46, at any depth.
void Directory::read_categories() {
  struct Category {
    int32_t oid;
    std::string name;
  };
  // One query reads the whole table and groups it by parent, so the walk below needs no further
  // SQL. A row without a parent cannot lie below the root and is dropped.
  std::unordered_map<int32_t, std::vector<Category>> children;
  for_each_row(crm_, "SELECT OID, NOME, RSUPER FROM categoria_r", [&](auto& rs) {
    const nexolum::Variant parent = rs.Field("RSUPER");
    if (parent.is_null()) return;
    children[to_long(parent)].push_back({to_long(rs.Field("OID")), to_text(rs.Field("NOME"))});
  });
  // The root counts as seen from the start, so it is not added itself even if a loop leads back to
  // it. With 50 below 46 and 60 below 50, the walk adds 50, queues it, and then adds 60.
  std::unordered_set<int32_t> seen{kCompanyCategoryRoot};
  std::deque<int32_t> open{kCompanyCategoryRoot};
  while (!open.empty()) {
    const int32_t parent = open.front();
    open.pop_front();
    for (const Category& c : children[parent]) {
      if (!seen.insert(c.oid).second) continue;  // a loop in the tree is walked once
      categories_.add(c.oid, c.name);
      open.push_back(c.oid);
    }
  }
}

// Seller persons with their logins (the link of type 1121 from the person to the login user),
// and the sellers the run's seller sees.
void Directory::read_sellers() {
  for_each_row(crm_,
               "SELECT c.RITEM AS pessoa, u.NOME AS login FROM comunicacao c JOIN usuario_r u ON u.OID = c.RENDERECO"
               " JOIN pessoa_r p ON p.OID = c.RITEM WHERE c.RTIPO = 1121",
               [&](auto& rs) { sellers_.add(to_long(rs.Field("pessoa")), to_text(rs.Field("login"))); });
  const std::string list = crm_.cGrupoUsuarios()->fUsuariosVisiveis(seller_, kGroupsBelow);
  if (const auto oids = oid_list(list)) visible_sellers_.insert(oids->begin(), oids->end());
  // The seller's own OID goes in whatever the list holds, so an empty login, which any_seller
  // turns into seller_, passes the check in visible_seller.
  visible_sellers_.insert(seller_);
}

int32_t Directory::visible_company(const std::string& name) const {
  // The search covers every company, so a name shared by a visible and an unseen company is
  // refused as ambiguous before visibility is tested.
  const int32_t company = companies_.find(name);
  if (!company_visible(company)) {
    throw RowRefused("the company \"" + name + "\" is not one that the seller of this run may see");
  }
  return company;
}

int32_t Directory::any_seller(const std::string& login) const {
  // A cell of blanks is an empty cell, as for the other optional references of a row.
  return nexolum::text::trim(login).empty() ? seller_ : sellers_.find(login);
}

int32_t Directory::visible_seller(const std::string& login) const {
  const int32_t person = any_seller(login);
  if (!seller_visible(person)) {
    throw RowRefused("the seller \"" + login + "\" is not one that the seller of this run may see");
  }
  return person;
}

const NameIndex& Directory::contacts_of(int32_t company) {
  const auto known = contacts_.find(company);
  if (known != contacts_.end()) return known->second;
  // The reference stays valid when contacts of other companies are added later, because the map
  // does not move its elements. A company without contacts keeps an empty index and is not queried
  // again.
  NameIndex& contacts = contacts_.emplace(company, NameIndex("contact of that company")).first->second;
  for_each_row(crm_,
               "SELECT a.RITEM, p.NOME FROM agrupamento a JOIN pessoa_r p ON p.OID = a.RITEM WHERE a.RGRUPO = " +
                   std::to_string(company) + " AND a.RPAPEL IN (SELECT OID FROM cargo_r)",
               [&](auto& rs) { contacts.add(to_long(rs.Field("RITEM")), to_text(rs.Field("NOME"))); });
  return contacts;
}

}  // namespace quorvane::transfer
