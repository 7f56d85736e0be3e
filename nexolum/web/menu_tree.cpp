#include "nexolum/web/menus_tree.h"

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

#include "nexolum/web/menus_access.h"
#include "nexolum/web/menus_sql.h"

namespace nexolum::menu {
namespace {

// The top level: every menu descends from it.
constexpr int32_t kTopLevel = 7;

constexpr std::string_view kColumns = "select id, Nome, Link, rListadeObjetos, rEscopo from TX_Menu";

// One stored option as read.
struct Stored {
  int32_t id = 0;
  std::string nome;
  std::string link;
  std::optional<int32_t> list;
  std::optional<int32_t> parent;
};

std::string text_or_empty(const Variant& v) { return v.is_null() ? std::string() : to_text(v); }
std::optional<int32_t> number_or_none(const Variant& v) {
  return v.is_null() ? std::nullopt : std::optional<int32_t>(to_long(v));
}

// Calls `take` with each option that `sql` (the columns of kColumns) returns, in its order.
template <class Take>
void read_options(Conn& conn, std::string sql, Take&& take) {
  read_rows(conn, std::move(sql), [&](db::Recordset& rs) {
    // The columns are looked up once, not on every row.
    const size_t id = rs.field_index("id"), nome = rs.field_index("Nome"), link = rs.field_index("Link");
    const size_t list = rs.field_index("rListadeObjetos"), parent = rs.field_index("rEscopo");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      take(Stored{to_long(rs.value_at(id)), text_or_empty(rs.value_at(nome)), text_or_empty(rs.value_at(link)),
                  number_or_none(rs.value_at(list)), number_or_none(rs.value_at(parent))});
    }
  });
}

// Where the options of a level come from.
class OptionSource {
 public:
  virtual ~OptionSource() = default;
  // The options under any of `parents`; those of one parent in sibling order. The options stay
  // where they are for the source's lifetime.
  virtual std::vector<const Stored*> under(const std::vector<int32_t>& parents) = 0;
};

// A query per level, for the options under the level's parents.
class LevelQueries final : public OptionSource {
 public:
  explicit LevelQueries(Conn& conn) : conn_(conn) {}
  std::vector<const Stored*> under(const std::vector<int32_t>& parents) override {
    std::vector<const Stored*> found;
    for (const std::string& ids : in_lists(parents)) {
      std::string sql(kColumns);
      sql.append(" where rEscopo in (").append(ids).append(") order by Ordem, id");
      read_options(conn_, std::move(sql), [&](Stored s) { found.push_back(&read_.emplace_back(std::move(s))); });
    }
    return found;
  }

 private:
  Conn& conn_;
  std::deque<Stored> read_;
};

// The whole table in one query, for the menu of the top level, which is nearly all of it.
class WholeTable final : public OptionSource {
 public:
  explicit WholeTable(Conn& conn) {
    read_options(conn, std::string(kColumns) + " order by Ordem, id", [&](Stored s) {
      if (s.parent) by_parent_[*s.parent].push_back(std::move(s));
    });
  }
  std::vector<const Stored*> under(const std::vector<int32_t>& parents) override {
    std::vector<const Stored*> found;
    for (int32_t p : parents) {
      auto it = by_parent_.find(p);
      if (it == by_parent_.end()) continue;
      for (const Stored& s : it->second) found.push_back(&s);
    }
    return found;
  }

 private:
  std::unordered_map<int32_t, std::vector<Stored>> by_parent_;
};

}  // namespace

void raise_too_deep() { raise_runtime(err::kOutOfStackSpace); }

Tree read_tree(Conn& conn, int32_t root, int32_t OIDFuncionario) {
  std::unique_ptr<OptionSource> source;
  if (root == kTopLevel) {
    source = std::make_unique<WholeTable>(conn);
  } else {
    source = std::make_unique<LevelQueries>(conn);
  }
  MenuAccess access(conn, OIDFuncionario);
  Tree tree;
  // The parents of the level being read, by id: their index in the tree, nullopt for the root.
  std::unordered_map<int32_t, std::optional<size_t>> parents{{root, std::nullopt}};
  std::vector<int32_t> parent_ids{root};
  for (int depth = 0; !parent_ids.empty(); ++depth) {
    if (depth > kMaxMenuDepth) raise_too_deep();
    const std::vector<const Stored*> level = source->under(parent_ids);
    if (OIDFuncionario != 0) {
      std::vector<int32_t> lists;
      for (const Stored* s : level) {
        if (s->list) lists.push_back(*s->list);
      }
      access.read_rights(lists);
    }
    std::unordered_map<int32_t, std::optional<size_t>> next;
    parent_ids.clear();
    for (const Stored* s : level) {
      const size_t index = tree.options.size();
      const std::optional<size_t> parent = parents.at(*s->parent);
      Option& o = tree.options.emplace_back();
      o.id = s->id;
      o.nome = s->nome;
      o.link = s->link;
      o.visible = !s->list || OIDFuncionario == 0 || access.list_right(*s->list) == 1;
      if (parent) {
        tree.options[*parent].children.push_back(index);
        tree.options[*parent].has_children = true;
      } else {
        tree.top.push_back(index);
      }
      if (o.visible) {
        next.emplace(o.id, index);
        parent_ids.push_back(o.id);
      }
    }
    parents = std::move(next);
  }
  return tree;
}

}  // namespace nexolum::menu
