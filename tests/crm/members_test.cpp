// Every member of the CRM interface answers by name; the members not built yet fail clearly,
// typed and by name, never with something else.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "argument_counts.h"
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

// Asks for the members with Get and no arguments, methods included, so many calls may well fail
// for their kind or their missing arguments. That is accepted: the test looks only for the error
// that says the name is unknown. A call that returns normally passes too, and its result is
// dropped.
TEST(CrmMembers, EveryMemberOfTheInterfaceAnswersByName) {
  // Guards the list itself: a name deleted from kInterface by mistake would otherwise just go
  // untested. Adding a member to the interface means adding its name above and raising this
  // number.
  ASSERT_EQ(kInterface.size(), 60u);
  TestDatabase db;
  // The page is shared by the whole loop, so the members run one after another on the same CRM and
  // see what earlier calls left behind.
  on_crm_thread(db, [](CrmPage& page) {
    for (const std::string& member : kInterface) {
      // Made anew for each member because invoke takes the arguments by non-const reference and
      // could change them.
      Args none;
      try {
        // Only ComError is caught below; an exception of another type leaves the body and fails
        // the test.
        page.crm->invoke(member, CallKind::Get, none);
      } catch (const ComError& e) {
        // An expectation rather than an assertion, so one run reports all the unknown names
        // instead of stopping at the first.
        EXPECT_NE(e.number(), nexolum::err::kNoSuchMember) << member << " is not in the table of calls by name";
      }
    }
  });
}

// Every member by name, each kind it answers, and the number of arguments it takes.
constexpr nexolum::testing::MemberArguments kArguments[] = {
    {"rs", CallKind::Get, 0},
    {"rs", CallKind::Set, 0},
    {"rs2", CallKind::Get, 0},
    {"rs2", CallKind::Set, 0},
    {"rs3", CallKind::Get, 0},
    {"rs3", CallKind::Set, 0},
    {"rs6", CallKind::Get, 0},
    {"rs6", CallKind::Set, 0},
    {"sValor", CallKind::Get, 0},
    {"sValor", CallKind::Let, 0},
    {"sValor", CallKind::Set, 0},
    {"PValorNegocio", CallKind::Let, 0},
    {"PValorNegocio", CallKind::Get, 0},
    {"NexConn", CallKind::Get, 0},
    {"NexBase", CallKind::Get, 0},
    {"NexData", CallKind::Get, 0},
    {"cGrupoUsuarios", CallKind::Get, 0},
    {"cPessoaJuridica", CallKind::Get, 0},
    {"cVendedor", CallKind::Get, 0},
    {"Adicionar_Arquivo", CallKind::Method, 5},
    {"Aditivo_Escrever", CallKind::Method, 5},
    {"Aditivo_Escrever_Item", CallKind::Method, 5},
    {"Aditivo_Ver", CallKind::Method, 2},
    {"FormataNumero", CallKind::Method, 1},
    {"FormataOid", CallKind::Method, 1},
    {"Executar", CallKind::Method, 5},
    {"Executar2", CallKind::Method, 5},
    {"Executar3", CallKind::Method, 5},
    {"Executar6", CallKind::Method, 5},
    {"Fechamento_Previsto", CallKind::Method, 3},
    {"Fechar_Negocio", CallKind::Method, 2},
    {"String_Negocio_Vendedor", CallKind::Method, 6},
    {"Escrever_Tamanho_Arquivo", CallKind::Method, 1},
    {"String_Empresa_Vendedor", CallKind::Method, 2},
    {"String_filho", CallKind::Method, 1},
    {"Excluir", CallKind::Method, 7},
    {"Excluir_Produto", CallKind::Method, 1},
    {"Excluir_Arquivo", CallKind::Method, 2},
    {"Alterar_Aditivo", CallKind::Method, 4},
    {"Alterar_Atividade", CallKind::Method, 11},
    {"Cadastrar_Atividade", CallKind::Method, 12},
    {"Cadastrar_Cidade", CallKind::Method, 5},
    {"Cadastrar_Classificacao", CallKind::Method, 2},
    {"Alterar_Empresa", CallKind::Method, 11},
    {"Alterar_Produto", CallKind::Method, 2},
    {"Alterar_Negocio", CallKind::Method, 9},
    {"Alterar_Vendedor_Negocio", CallKind::Method, 2},
    {"Alterar_Vendedor_Prospect", CallKind::Method, 2},
    {"Cadastrar_Empresa", CallKind::Method, 11},
    {"Alterar_Contato", CallKind::Method, 5},
    {"Cadastrar_Contato", CallKind::Method, 4},
    {"Cadastrar_Negocio", CallKind::Method, 10},
    {"Cadastrar_Produto", CallKind::Method, 1},
    {"Alterar_Grupo_Vendedor", CallKind::Method, 2},
    {"Cadastrar_Vendedor", CallKind::Method, 14},
    {"converte", CallKind::Method, 1},
    {"DataAgora", CallKind::Method, 1},
    {"Diadecorrido", CallKind::Method, 1},
    {"Estornar_Negocio", CallKind::Method, 1},
    {"Logar", CallKind::Method, 6},
    {"Negocio_Status", CallKind::Method, 1},
    {"OidEmpresaCorrente", CallKind::Method, 0},
    {"Perder_Negocio", CallKind::Method, 4},
    {"PrepararVariavel", CallKind::Method, 1},
    {"VerificaSubordinado", CallKind::Method, 1},
    {"Iniciar_Sessao_Uso", CallKind::Method, 2},
    {"Finalizar_Sessao_Uso", CallKind::Method, 2},
};

// Works in two steps: first it makes sure that no interface member lacks a row in kArguments, then
// it hands the table to the helper that makes the calls. Without the first step a member left out
// of the table would pass unnoticed. When a method gains or loses a parameter, its row has to
// change with it; Logar, for example, stands at 6, so a seventh argument must be refused.
TEST(CrmMembers, CallsByNameRefuseAnArgumentTooMany) {
  for (const std::string& member : kInterface) {
    const auto named = [&](const nexolum::testing::MemberArguments& m) { return m.member == member; };
    // One row is enough here, whatever its kind. For a property such as sValor, which has Get, Let
    // and Set rows, a missing kind would not show up, so the kinds are kept complete by hand.
    EXPECT_TRUE(std::any_of(std::begin(kArguments), std::end(kArguments), named)) << member << " has no count";
  }
  TestDatabase db;
  // Nothing is captured: kArguments has static storage and can be used in the lambda directly.
  on_crm_thread(db, [](CrmPage& page) {
    // The prefix is the one for the CRM's error sources, with the final dot included so that a
    // member name can follow it directly.
    nexolum::testing::expect_argument_counts(*page.crm, "Quorvane.CRM.", kArguments);
  });
}

}  // namespace
}  // namespace quorvane
