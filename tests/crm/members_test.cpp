// Every member of the CRM interface answers by name; the members not built yet fail clearly,
// typed and by name, never with something else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "crm_fixture.h"
#include "quorvane/crm/members.h"

namespace quorvane {
namespace {

using nexolum::Args;
using nexolum::CallKind;
using nexolum::ComError;
using nexolum::Variant;
using testing::CrmPage;
using testing::on_crm_thread;
using testing::TestDatabase;

// The interface of CRM in member order.
const std::vector<std::string> kInterface = {
    "rs", "rs2", "rs3", "rs6", "sValor", "PValorNegocio", "NexConn", "NexBase", "NexData", "cGrupoUsuarios",
    "cPessoaJuridica", "cVendedor", "Adicionar_Arquivo", "Aditivo_Escrever", "Aditivo_Escrever_Item", "Aditivo_Ver",
    "FormataNumero", "FormataOid", "Executar", "Executar2", "Executar3", "Executar6", "Fechamento_Previsto",
    "Fechar_Negocio", "String_Negocio_Vendedor", "Escrever_Tamanho_Arquivo", "String_Empresa_Vendedor",
    "String_filho", "Excluir", "Excluir_Produto", "Excluir_Arquivo", "Alterar_Aditivo", "Alterar_Atividade",
    "Cadastrar_Atividade", "Cadastrar_Cidade", "Cadastrar_Classificacao", "Alterar_Empresa", "Alterar_Produto",
    "Alterar_Negocio", "Alterar_Vendedor_Negocio", "Alterar_Vendedor_Prospect", "Cadastrar_Empresa",
    "Alterar_Contato", "Cadastrar_Contato", "Cadastrar_Negocio", "Cadastrar_Produto", "Alterar_Grupo_Vendedor",
    "Cadastrar_Vendedor", "converte", "DataAgora", "Diadecorrido", "Estornar_Negocio", "Logar", "Negocio_Status",
    "OidEmpresaCorrente", "Perder_Negocio", "PrepararVariavel", "VerificaSubordinado", "Iniciar_Sessao_Uso",
    "Finalizar_Sessao_Uso"};

TEST(CrmMembers, EveryMemberOfTheInterfaceAnswersByName) {
  ASSERT_EQ(kInterface.size(), 60u);
  TestDatabase db;
  on_crm_thread(db, [](CrmPage& page) {
    for (const std::string& member : kInterface) {
      Args none;
      try {
        page.crm->invoke(member, CallKind::Get, none);
      } catch (const ComError& e) {
        EXPECT_NE(e.number(), nexolum::err::kNoSuchMember) << member << " is not in the table of calls by name";
      }
    }
  });
}

}  // namespace
}  // namespace quorvane
