// Additional-data forms: the fields written into a page, and the values they post back.
//
// Not built yet: every member below raises the not-available error, typed here and by name
// through crm/pending.cpp. See crm/README.md for how to build one.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {

void CRMObject::Aditivo_Escrever(int32_t /*DadoAdicional*/, int32_t /*Contador*/, bool /*EscreverLinhaTab*/,
                                 const std::string& /*ValorSelecionado*/, const std::string& /*ConcatHtml*/) {
  pending("Aditivo_Escrever");
}

void CRMObject::Aditivo_Escrever_Item(const Variant& /*RITEM*/, int32_t /*Visivel*/, int32_t /*AlterarItem*/,
                                      const std::string& /*ConcatHtml*/, const std::string& /*Except*/) {
  pending("Aditivo_Escrever_Item");
}

std::string CRMObject::Aditivo_Ver(int32_t /*RELACIONADO*/, int32_t /*Definicao*/) {
  pending("Aditivo_Ver");
}

std::string CRMObject::Alterar_Aditivo(const Variant& /*RELACIONADO*/, const Variant& /*Definicao*/,
                                       const Variant& /*valor*/, bool /*CRIAR_SE_NAO_HOUVER*/) {
  pending("Alterar_Aditivo");
}

void register_forms_members(CRMTable&) {}

}  // namespace quorvane
