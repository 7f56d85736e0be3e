// Cities, classifications, products, attached files, and deletion records.
//
// Not built yet: every member below raises the not-available error, typed here and by name
// through crm/pending.cpp. See crm/README.md for how to build one.
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {

Variant CRMObject::Cadastrar_Cidade(const Variant& /*RPROVINCIA*/, const Variant& /*DDD*/,
                                    const std::string& /*Observacao*/, const Variant& /*NOME*/,
                                    const Variant& /*CRIADOPOR*/) {
  pending("Cadastrar_Cidade");
}

std::string CRMObject::Cadastrar_Classificacao(const Variant& /*RELACIONADO*/, const Variant& /*CATEGORIA*/) {
  pending("Cadastrar_Classificacao");
}

Variant CRMObject::Cadastrar_Produto(const Variant& /*NOME*/) {
  pending("Cadastrar_Produto");
}

Variant CRMObject::Alterar_Produto(const Variant& /*NOME*/, const Variant& /*OID*/) {
  pending("Alterar_Produto");
}

Variant CRMObject::Excluir_Produto(const Variant& /*OID*/) {
  pending("Excluir_Produto");
}

Variant CRMObject::Adicionar_Arquivo(const Variant& /*Arquivo*/, const Variant& /*NOME*/,
                                     const Variant& /*CRIADOPOR*/, const std::string& /*Observacao*/,
                                     const Variant& /*RITEM*/) {
  pending("Adicionar_Arquivo");
}

Variant CRMObject::Excluir_Arquivo(int32_t /*IDARQUIVO*/, int32_t /*OIDFUNCIONARIO*/) {
  pending("Excluir_Arquivo");
}

std::string CRMObject::Escrever_Tamanho_Arquivo(Variant& /*TAM*/) {
  pending("Escrever_Tamanho_Arquivo");
}

Variant CRMObject::Excluir(const Variant& /*NOME*/, const Variant& /*CODIGO*/, int32_t /*EXCLUIDOPOR*/,
                           Date /*EXCLUIDOEM*/, int32_t /*RAPLICATIVO*/, int32_t /*CID*/, int32_t /*OID*/) {
  pending("Excluir");
}

void register_catalog_members(CRMTable&) {}

}  // namespace quorvane
