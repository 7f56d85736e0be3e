// The sales side of the demonstration data: what the CRM's pages list, so that the companies,
// the deals and the pipeline show something on the first start.
//
//   reference data  the classifications of companies (a tree below the root category 46), the
//                   size of a company, the loss reasons, the kinds of activity, the product
//                   classes (categories, found by their internal names below), the roles of
//                   contacts, and four additional-data fields of companies
//   organisation    the branch "Loja Centro" below the manager, with the seller below it, so
//                   that the seller picker shows a tree
//   sales           companies of both sellers (prospects, which only their own hierarchy sees,
//                   and one customer, which everybody sees) with contacts, deals open, closed
//                   and lost, and activities
// Written through the operations of the CRM (Cadastrar_Empresa, Cadastrar_Contato,
// Cadastrar_Classificacao, Alterar_Aditivo, Cadastrar_Negocio, Fechar_Negocio, Perder_Negocio,
// Cadastrar_Atividade) and of Base (cadastrar_item, cadastrar_categoria, alterar_item). What no
// operation writes goes into its table: the role, branch and definition rows, the object list of
// the size field, a deal's closing value, and the creation dates of the deals (set back, so that
// their elapsed days are not all 0).
#pragma once

#include <cstdint>

#include "quorvane/crm/crm.h"

namespace quorvane::serve {

// Internal names of the categories whose subcategories the pages offer.
inline constexpr const char* kLossReasons = "MOTIVOPERDA";
inline constexpr const char* kActivityKinds = "TIPOATIVIDADE";
inline constexpr const char* kProductClasses = "CLASSEPRODUTO";

// The people of the demonstration (person OIDs) and the city of its addresses.
struct DemoPeople {
  int32_t manager = 0;
  int32_t seller = 0;
  int32_t city = 0;
};

// Writes the sales data for `people` through `crm` (its connection open). Raises ComError when
// an operation refuses.
void write_demo_sales(CRM& crm, const DemoPeople& people);

}  // namespace quorvane::serve
