// The classification tree of the company form: a checkbox per category below the root 46 (or
// below the parents given), written into the current response. Pages reach the thread's
// instance through CRM.cPessoaJuridica; not creatable on its own. Errors are raised with
// "Quorvane.PessoaJuridica." followed by the operation's name.
#pragma once

#include <memory>
#include <string>

#include "nexolum/frame/dispatch.h"
#include "quorvane/trees/tree_services.h"

namespace quorvane {

// Members in interface order.
class PessoaJuridica : public nexolum::Dispatch {
 public:
  // Writes the tree: CheckBox names every box, Tamanho indents the first level (pixels),
  // CollClassifSelec lists the ticked categories, RSuper (Missing when omitted) the parents
  // that replace the root. Not built yet: raises the not-available error.
  virtual void Montar_Arv_Classif(const std::string& CheckBox, int16_t Tamanho,
                                  const nexolum::Variant& CollClassifSelec, const nexolum::Variant& RSuper) = 0;

  std::string_view class_name() const override { return "PessoaJuridica"; }
  nexolum::Variant invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) override;
};

using PessoaJuridicaRef = std::shared_ptr<PessoaJuridica>;

PessoaJuridicaRef make_pessoa_juridica(TreeServices services);

}  // namespace quorvane
