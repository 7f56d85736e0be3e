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
  // Writes the tree into the current response: CheckBox names every box, Tamanho indents the
  // first level (pixels), CollClassifSelec lists the ticked categories (comma-separated OIDs),
  // RSuper (Missing or empty: the root 46) the parents whose subcategories above 100000 make
  // the first level. Needs a request (Response, Application with "Link_local") and the
  // thread's Conn configured (ODBC_STR); opens read-only connections of its own, one per
  // category. Raises, with this member's source and what was written left in the response: a
  // selection element that is not a number (13, at the first category compared with it), an
  // RSuper that is not a list of integers (13), Link_local never set (1001), more than 32767
  // nodes or a width beyond 16 bits (6), a category below itself (1001), the database's errors.
  virtual void Montar_Arv_Classif(const std::string& CheckBox, int16_t Tamanho,
                                  const nexolum::Variant& CollClassifSelec, const nexolum::Variant& RSuper) = 0;

  std::string_view class_name() const override { return "PessoaJuridica"; }
  nexolum::Variant invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) override;
};

using PessoaJuridicaRef = std::shared_ptr<PessoaJuridica>;

PessoaJuridicaRef make_pessoa_juridica(TreeServices services);

}  // namespace quorvane
