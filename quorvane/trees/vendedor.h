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
  // Writes the tree below the person OidPF (captioned NomePF): CheckBox names every radio
  // button, Tamanho indents the first level (pixels). Not built yet: raises the not-available
  // error.
  virtual void Montar_Arv_Vendedor(const std::string& CheckBox, int32_t OidPF, const std::string& NomePF,
                                   int16_t Tamanho) = 0;

  std::string_view class_name() const override { return "Vendedor"; }
  nexolum::Variant invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) override;
};

using VendedorRef = std::shared_ptr<Vendedor>;

VendedorRef make_vendedor(TreeServices services);

}  // namespace quorvane
