// Every member of the CRM interface answers by name; the members not built yet fail clearly,
// typed and by name, never with something else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "crm_fixture.h"
#include "quorvane/crm/members.h"
#include "quorvane/frame/not_available.h"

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

void expect_not_available(const ComError& e, const std::string& member) {
  EXPECT_EQ(e.number(), kNotAvailable) << member;
  EXPECT_EQ(e.source(), "Quorvane.CRM." + member);
  EXPECT_NE(e.description().find(member), std::string::npos) << e.description();
  EXPECT_NE(e.description().find("não está disponível"), std::string::npos) << e.description();
}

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

TEST(CrmMembers, PendingMembersFailByNameWithTheirSource) {
  TestDatabase db;
  on_crm_thread(db, [](CrmPage& page) {
    for (std::string_view name : pending_members()) {
      const std::string member(name);
      EXPECT_NE(std::find(kInterface.begin(), kInterface.end(), member), kInterface.end()) << member;
      Args args = {Variant(1), Variant("x")};
      const ComError e = nexolum::testing::raised([&] { page.crm->invoke(member, CallKind::Method, args); });
      expect_not_available(e, member);
      EXPECT_EQ(args[0], Variant(1)) << "the arguments stay as they were";
    }
  });
}

// Typed calls of the members not built yet: each one that is still pending raises the same
// error as its call by name.
TEST(CrmMembers, PendingMembersFailTyped) {
  TestDatabase db;
  on_crm_thread(db, [](CrmPage& page) {
    CRM& c = *page.crm;
    const Variant v(1);
    Variant out(1);
    int16_t step = 0;
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"Adicionar_Arquivo", [&] { c.Adicionar_Arquivo(v, v, v, "", v); }},
        {"Aditivo_Escrever", [&] { c.Aditivo_Escrever(1, 1, true, "", ""); }},
        {"Aditivo_Escrever_Item", [&] { c.Aditivo_Escrever_Item(v, 1, 0, "", "-1000"); }},
        {"Aditivo_Ver", [&] { c.Aditivo_Ver(1, 1); }},
        {"Fechamento_Previsto", [&] { c.Fechamento_Previsto(v, v, v); }},
        {"Fechar_Negocio", [&] { c.Fechar_Negocio(v, v); }},
        {"String_Negocio_Vendedor", [&] { c.String_Negocio_Vendedor(0, v, true, true, true, 3); }},
        {"Escrever_Tamanho_Arquivo", [&] { c.Escrever_Tamanho_Arquivo(out); }},
        {"String_Empresa_Vendedor", [&] { c.String_Empresa_Vendedor(0, true); }},
        {"String_filho", [&] { c.String_filho(v); }},
        {"Excluir", [&] { c.Excluir(v, v, 1, nexolum::Date{}, 1, 1, 1); }},
        {"Excluir_Produto", [&] { c.Excluir_Produto(v); }},
        {"Excluir_Arquivo", [&] { c.Excluir_Arquivo(1, 1); }},
        {"Alterar_Aditivo", [&] { c.Alterar_Aditivo(v, v, v, true); }},
        {"Alterar_Atividade", [&] { c.Alterar_Atividade(1, 1, 1, 1, v, v, 1, "", 1, v, v); }},
        {"Cadastrar_Atividade", [&] { c.Cadastrar_Atividade(1, 1, 1, 1, 1, v, "", v, v, v, v, v); }},
        {"Cadastrar_Cidade", [&] { c.Cadastrar_Cidade(v, v, "", v, v); }},
        {"Cadastrar_Classificacao", [&] { c.Cadastrar_Classificacao(v, v); }},
        {"Alterar_Empresa", [&] { c.Alterar_Empresa(out, v, v, "", v, v, v, v, v, v, v); }},
        {"Alterar_Produto", [&] { c.Alterar_Produto(v, v); }},
        {"Alterar_Negocio", [&] { c.Alterar_Negocio(v, 1, 1, "", "", 0, "", 1.0, step); }},
        {"Alterar_Vendedor_Negocio", [&] { c.Alterar_Vendedor_Negocio(v, v); }},
        {"Alterar_Vendedor_Prospect", [&] { c.Alterar_Vendedor_Prospect(v, v); }},
        {"Cadastrar_Empresa", [&] { c.Cadastrar_Empresa(v, v, v, v, v, v, v, v, v, v, v); }},
        {"Alterar_Contato", [&] { c.Alterar_Contato(out, v, v, v, v); }},
        {"Cadastrar_Contato", [&] { c.Cadastrar_Contato(1, v, 1, 1); }},
        {"Cadastrar_Negocio", [&] { c.Cadastrar_Negocio(1, 1, 1, "", "", 0, "", "", 1.0, step); }},
        {"Cadastrar_Produto", [&] { c.Cadastrar_Produto(v); }},
        {"Alterar_Grupo_Vendedor", [&] { c.Alterar_Grupo_Vendedor(1, 1); }},
        {"Cadastrar_Vendedor", [&] { c.Cadastrar_Vendedor(v, v, v, v, v, v, v, v, out, v, v, out, v, ""); }},
        {"Diadecorrido", [&] { c.Diadecorrido(v); }},
        {"Estornar_Negocio", [&] { c.Estornar_Negocio(v); }},
        {"Negocio_Status", [&] { c.Negocio_Status(1); }},
        {"OidEmpresaCorrente", [&] { c.OidEmpresaCorrente(); }},
        {"Perder_Negocio", [&] { c.Perder_Negocio(v, 1, v, 1); }},
    };
    const auto pending = pending_members();
    for (const auto& [member, call] : calls) {
      if (std::find(pending.begin(), pending.end(), member) == pending.end()) continue;
      expect_not_available(nexolum::testing::raised(call), member);
    }
  });
}

}  // namespace
}  // namespace quorvane
