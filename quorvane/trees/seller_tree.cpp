// The seller tree (Vendedor): a radio button per seller and branch below a person, all sharing
// one name. The person is the root, selected at the start and numbered 0; below it come the
// sellers and branches whose item hangs below it (item.rescopo), depth first in the database's
// order. A node with nodes below it is a folder (expander, bold caption, hidden block); the
// others are leaves. The last node number goes into the hidden field "ultimo".
//
// Each node reads the nodes below it on a read-only connection of its own (tree_nodes.h).
#include <memory>

#include "nexolum/web/markup_escape.h"
#include "quorvane/trees/tree_markup.h"
#include "quorvane/trees/tree_nodes.h"
#include "quorvane/trees/vendedor.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
using nexolum::Variant;
using nexolum::markup::html_text;

constexpr std::string_view kMontar = "Montar_Arv_Vendedor";
constexpr std::string_view kArv = "Arv_Vendedor";

constexpr std::string_view kBlockEnd = "</span>\r\n";

// The sellers and branches whose item hangs below `oid`, in the database's order (by OID). Each
// row is looked up in the two views by its OID: a list of every seller and branch, made again
// for every node, would cost the whole organisation per node.
std::string children_query(int32_t oid) {
  return "select oid,nome from item where rescopo= " + std::to_string(oid) +
         " and (exists (select 1 from vendedor_r v where v.oid = item.oid)"
         " or exists (select 1 from filial_r f where f.oid = item.oid))";
}

std::string cycle_message(int32_t oid, const std::string& nome) {
  return "O item " + std::to_string(oid) + " (" + nome + ") está abaixo de si mesmo: os vendedores e filiais formam um ciclo.";
}

// What one Montar_Arv_Vendedor call works with.
struct Walk {
  TreeWriter& out;
  const std::string& connection_string;
  TreePath path;
};

class VendedorObject final : public Vendedor {
 public:
  explicit VendedorObject(TreeServices services) : services_(std::move(services)) {}

  void Montar_Arv_Vendedor(const std::string& CheckBox, int32_t OidPF, const std::string& NomePF,
                           int16_t Tamanho) override {
    nexolum::guarded(nexolum::source::kVendedor, kMontar, [&] {
      TreeWriter out(*services_.host, CheckBox);
      out.ensure_host_objects();
      const std::string connection_string = services_.conn->ODBC_STR();
      const std::vector<TreeRow> children = read_nodes(connection_string, children_query(OidPF));
      out.write("<br>\r\n<input type=\"radio\" checked " + out.input_fields(OidPF, 0) +
                ">\r\n<font size=1 color=#000000><b>" + html_text(NomePF) + "</b><br>\r\n");
      Walk walk{out, connection_string, {}};
      const TreePath::Step root = walk.path.enter(OidPF, [&] { return cycle_message(OidPF, NomePF); });
      int16_t counter = 0;
      for (const TreeRow& child : children) counter = Arv_Vendedor(walk, to_node(child), counter, Tamanho);
      out.font_end();
      out.last_number(counter);
    });
  }

 private:
  // Writes `node` as node counter + 1 and, below it, the nodes that hang below it (indented 20
  // pixels more); returns the last node number written.
  static int16_t Arv_Vendedor(Walk& walk, const TreeNode& node, int16_t counter, int16_t width) {
    return nexolum::guarded(nexolum::source::kVendedor, kArv, [&] {
      const TreePath::Step step = walk.path.enter(node.oid, [&] { return cycle_message(node.oid, node.nome); });
      TreeWriter& out = walk.out;
      out.ensure_host_objects();
      const int16_t n = add16(counter, 1);
      const std::vector<TreeRow> children = read_nodes(walk.connection_string, children_query(node.oid));
      counter = n;
      if (!children.empty()) {
        out.spacer(width);
        out.expander(n);
        out.write("<b><input type=\"radio\" " + out.input_fields(node.oid, n) + ">" + html_text(node.nome) + "</b><br>");
        out.block_start(n);
        const int16_t inner = add16(width, 20);
        for (const TreeRow& child : children) counter = Arv_Vendedor(walk, to_node(child), counter, inner);
        out.write(kBlockEnd);
      } else {
        out.spacer(add16(width, 9));
        out.write("<input type=\"radio\"   " + out.input_fields(node.oid, n) + ">");
        out.caption(node.nome);
      }
      return counter;
    });
  }

  TreeServices services_;
};

}  // namespace

Variant Vendedor::invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) {
  static const nexolum::MemberTable<Vendedor> table = [] {
    nexolum::MemberTable<Vendedor> t(nexolum::source::kVendedor);
    t.method("Montar_Arv_Vendedor", [](Vendedor& v, ArgList& a) {
      v.Montar_Arv_Vendedor(a.text(0), a.long_(1), a.text(2), a.integer(3));
      return Variant();
    }, 4);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

VendedorRef make_vendedor(TreeServices services) { return std::make_shared<VendedorObject>(std::move(services)); }

}  // namespace quorvane
