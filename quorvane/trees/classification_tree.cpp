// The classification tree of the company form (PessoaJuridica): a checkbox per category, depth
// first in alphabetical order per level. A category with subcategories is a folder: its
// expander, its ticked-or-not box in bold, and a hidden block with its subcategories; a leaf
// is its box and caption. Node numbers count from 1 in writing order and name the elements
// (img{n}, menu{n}, {CheckBox}{n}); the last one goes into the hidden field "ultimo".
//
// A ticked category below the first level writes a call of the page's Expandir_Selecionado,
// which opens the blocks above it; of the ticked categories written in a row under one parent
// only the first does, so the object keeps the parent number of the last call written.
//
// Each node reads its subcategories on a read-only connection of its own (tree_nodes.h).
#include <memory>
#include <optional>

#include "nexolum/frame/convert.h"
#include "nexolum/web/markup_escape.h"
#include "quorvane/frame/oid_list.h"
#include "quorvane/trees/pessoa_juridica.h"
#include "quorvane/trees/tree_markup.h"
#include "quorvane/trees/tree_nodes.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
using nexolum::Variant;

constexpr std::string_view kMontar = "Montar_Arv_Classif";
constexpr std::string_view kArv = "Arv_Classif";

constexpr std::string_view kTreeStart = "<font color=\"#000000\" size=1 face=\"Verdana, Arial, Helvetica\">";
constexpr std::string_view kTick = " Checked ";
constexpr std::string_view kBlockEnd = "</span>";

// The categories offered at the first level: below the root of the company classifications, or
// below the parents listed in RSuper (checked to be integers), with an OID above 100000.
std::string first_level_query(const std::string& parents) {
  if (parents.empty()) return "Select oid, nome from categoria_r where rsuper = 46 and oid > 100000 order by nome";
  return "Select oid, nome from categoria_r where rsuper in (" + checked_oid_list(parents) +
         ") and oid > 100000 order by nome";
}

std::string subcategories_query(int32_t oid) {
  return "Select oid, nome from categoria_r where rsuper = " + std::to_string(oid) + " order by nome";
}

// A text argument that may be left out: Missing, Empty and Null count as the empty text.
std::string optional_text(const Variant& v) {
  const Variant value = nexolum::resolve_default(v);
  if (value.is_missing() || value.is_empty() || value.is_null()) return {};
  return nexolum::to_text(value);
}

// The ticked categories: the comma-separated elements of CollClassifSelec, each read as an
// integer when a category is compared with it. An element that is not a number raises its
// conversion error (13) at the first comparison that reaches it.
class Selection {
 public:
  explicit Selection(const std::string& list) {
    if (list.empty()) return;
    for (size_t start = 0;;) {
      const size_t comma = list.find(',', start);
      elements_.push_back(read(list.substr(start, comma == std::string::npos ? comma : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }

  // Whether `oid` is one of the elements, compared in order up to the first match.
  bool ticks(int32_t oid) const {
    for (const Element& e : elements_) {
      if (!e.value) throw *e.error;
      if (*e.value == oid) return true;
    }
    return false;
  }

 private:
  struct Element {
    std::optional<int32_t> value;
    std::optional<nexolum::ComError> error;
  };

  static Element read(const std::string& text) {
    try {
      return {nexolum::to_long(Variant(text)), std::nullopt};
    } catch (const nexolum::ComError& e) {
      return {std::nullopt, e};
    }
  }

  std::vector<Element> elements_;
};

// What one Montar_Arv_Classif call works with.
struct Walk {
  TreeWriter& out;
  const std::string& connection_string;
  const Selection& selection;
  TreePath path;
};

class PessoaJuridicaObject final : public PessoaJuridica {
 public:
  explicit PessoaJuridicaObject(TreeServices services) : services_(std::move(services)) {}

  void Montar_Arv_Classif(const std::string& CheckBox, int16_t Tamanho, const Variant& CollClassifSelec,
                          const Variant& RSuper) override {
    nexolum::guarded(nexolum::source::kPessoaJuridica, kMontar, [&] {
      recorded_parent_ = 0;
      TreeWriter out(*services_.host, CheckBox);
      out.write(kTreeStart);
      const std::string connection_string = services_.conn->ODBC_STR();
      const std::vector<TreeRow> first_level = read_nodes(connection_string, first_level_query(optional_text(RSuper)));
      const Selection selection(optional_text(CollClassifSelec));
      Walk walk{out, connection_string, selection, {}};
      int16_t counter = 0;
      for (const TreeRow& category : first_level) counter = Arv_Classif(walk, to_node(category), counter, 0, Tamanho);
      out.last_number(counter);
      out.font_end();
    });
  }

 private:
  // Writes `category` as node counter + 1 and, below it, its subcategories (indented 20 pixels
  // more); returns the last node number written. `parent` is the node number of the folder it
  // stands in (0 at the first level).
  int16_t Arv_Classif(Walk& walk, const TreeNode& category, int16_t counter, int16_t parent, int16_t width) {
    return nexolum::guarded(nexolum::source::kPessoaJuridica, kArv, [&] {
      const TreePath::Step step = walk.path.enter(category.oid, [&] {
        return "A categoria " + std::to_string(category.oid) + " (" + category.nome +
               ") está abaixo de si mesma: as categorias formam um ciclo.";
      });
      TreeWriter& out = walk.out;
      out.ensure_host_objects();
      const int16_t n = add16(counter, 1);
      const std::string_view tick = walk.selection.ticks(category.oid) ? kTick : std::string_view();
      const std::vector<TreeRow> subcategories = read_nodes(walk.connection_string, subcategories_query(category.oid));
      const std::string box = "<input type=\"checkbox\" " + out.input_fields(category.oid, n) + " " + std::string(tick);
      counter = n;
      if (!subcategories.empty()) {
        out.spacer(width);
        out.expander(n);
        out.write("<b>");
        out.write(box + ">" + nexolum::markup::html_text(category.nome) + "</b><br>");
        out.block_start(n);
        const int16_t inner = add16(width, 20);
        for (const TreeRow& sub : subcategories) counter = Arv_Classif(walk, to_node(sub), counter, n, inner);
        out.write(kBlockEnd);
      } else {
        out.spacer(add16(width, 9));
        out.write(box + "> ");
        out.caption(category.nome);
      }
      if (!tick.empty() && parent != 0 && parent != recorded_parent_) {
        recorded_parent_ = parent;
        out.write("<script language=\"javascript\">\r\nExpandir_Selecionado(document.all.item(\"" + out.script_id(n) +
                  "\"));\r\n</script>");
      }
      return counter;
    });
  }

  TreeServices services_;
  int16_t recorded_parent_ = 0;  // the parent number of the last expand call written
};

}  // namespace

Variant PessoaJuridica::invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) {
  static const nexolum::MemberTable<PessoaJuridica> table = [] {
    nexolum::MemberTable<PessoaJuridica> t(nexolum::source::kPessoaJuridica);
    t.method("Montar_Arv_Classif", [](PessoaJuridica& p, ArgList& a) {
      p.Montar_Arv_Classif(a.text(0), a.integer(1), nexolum::resolve_default(a.required(2)), a[3]);
      return Variant();
    }, 4);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

PessoaJuridicaRef make_pessoa_juridica(TreeServices services) {
  return std::make_shared<PessoaJuridicaObject>(std::move(services));
}

}  // namespace quorvane
