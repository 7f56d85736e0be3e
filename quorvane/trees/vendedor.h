// The seller tree: a radio button per seller and branch below a person, written into the
// current response. Pages reach the thread's instance through CRM.cVendedor; not creatable on
// its own. Errors are raised with "Quorvane.Vendedor." followed by the operation's name.
#pragma once

#include <memory>
#include <string>

#include "nexolum/frame/dispatch.h"
#include "quorvane/trees/tree_services.h"

namespace quorvane {

// Members in interface order.
class Vendedor : public nexolum::Dispatch {
 public:
  // Writes the tree below the person OidPF (captioned NomePF) into the current response:
  // CheckBox names every radio button, Tamanho indents the first level (pixels). Needs a
  // request (Response, Application with "Link_local" once a node is written) and the thread's
  // Conn configured (ODBC_STR); opens read-only connections of its own, one per node. Raises,
  // with this member's source and what was written left in the response: Link_local never set
  // (1001), more than 32767 nodes or a width beyond 16 bits (6), a node below itself (1001),
  // the database's errors.
  virtual void Montar_Arv_Vendedor(const std::string& CheckBox, int32_t OidPF, const std::string& NomePF,
                                   int16_t Tamanho) = 0;

  std::string_view class_name() const override { return "Vendedor"; }
  nexolum::Variant invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) override;
};

using VendedorRef = std::shared_ptr<Vendedor>;

VendedorRef make_vendedor(TreeServices services);

}  // namespace quorvane
