// The CRM object of a page. Its members are defined by area, one file each (listed with the
// declarations below); each area file also registers its members' names for calls by name
// (register_*_members, crm/members.h). crm/README.md says how to add an operation.
//
// Shape of an operation with a handler: its body runs through `operation(name, body)`, which
// raises any failure again with its number and description and the source "Quorvane.CRM." +
// name; its working record set is a WorkingSet (quorvane/frame/working_set.h) over one of the
// record-set members (rs_, rs2_, ...) or a private one, released when the body fails.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "nexolum/frame/error.h"
#include "quorvane/crm/crm.h"
#include "quorvane/frame/working_set.h"
#include "quorvane/main/module.h"

namespace quorvane {

// Fixed OIDs the CRM works with.
namespace crm_oid {
constexpr int32_t kApplication = 20090;  // the CRM application (usage sessions, deletions)
}  // namespace crm_oid

class CRMObject final : public CRM {
 public:
  // Construction: the thread's module (running Main again when it holds no CMain), the
  // application variables into the thread's Conn, PValorNegocio 1. Raises what fetching the
  // Application and converting its variables raise.
  CRMObject();
  // The end of a CRM: releases the component's host objects of the thread, nothing else.
  ~CRMObject() override;
  CRMObject(const CRMObject&) = delete;
  CRMObject& operator=(const CRMObject&) = delete;

  // crm.cpp: record-set members, sValor, PValorNegocio, shared objects
  nexolum::db::RecordsetRef rs() override;
  void rs(nexolum::db::RecordsetRef value) override;
  nexolum::db::RecordsetRef rs2() override;
  void rs2(nexolum::db::RecordsetRef value) override;
  nexolum::db::RecordsetRef rs3() override;
  void rs3(nexolum::db::RecordsetRef value) override;
  nexolum::db::RecordsetRef rs6() override;
  void rs6(nexolum::db::RecordsetRef value) override;
  Variant sValor() override;
  void sValor(Variant value) override;
  void PValorNegocio(uint8_t value) override;
  uint8_t PValorNegocio() override;
  nexolum::ConnRef NexConn() override;
  nexolum::BaseRef NexBase() override;
  nexolum::ManipulaDataRef NexData() override;
  GrupoUsuariosRef cGrupoUsuarios() override;
  PessoaJuridicaRef cPessoaJuridica() override;
  VendedorRef cVendedor() override;

  // queries.cpp: the page's own SQL
  Variant Executar(const Variant& sql, const Variant& CursorType, const Variant& LockType,
                   const Variant& CursorLocation, int32_t MaxRecords) override;
  Variant Executar2(const Variant& sql, const Variant& CursorType, const Variant& LockType,
                    const Variant& CursorLocation, int32_t MaxRecords) override;
  Variant Executar3(const Variant& sql, const Variant& CursorType, const Variant& LockType,
                    const Variant& CursorLocation, int32_t MaxRecords) override;
  Variant Executar6(const Variant& sql, const Variant& CursorType, const Variant& LockType,
                    const Variant& CursorLocation, int32_t MaxRecords) override;

  // values.cpp: value functions
  Variant FormataNumero(Variant& valor) override;
  Variant FormataOid(const Variant& valor) override;
  std::string converte(std::string& valor1) override;
  std::string DataAgora(bool DATAEHORA) override;
  Variant PrepararVariavel(const Variant& StrValue) override;

  // sessions.cpp: usage sessions
  int32_t Iniciar_Sessao_Uso(int32_t rUsuario, const std::string& Estacao) override;
  bool Finalizar_Sessao_Uso(int32_t OIDSessaoApp, int16_t Motivo) override;

  // login.cpp: log-in
  bool Logar(const std::string& USR, const std::string& PWD, Variant& InfoUsr, const std::string& Estacao,
             bool Abrir_Sessao_Uso, const std::string& senhaVendedor) override;
  bool VerificaSubordinado(int32_t Vendedor) override;

  // deals.cpp: deals
  Variant Cadastrar_Negocio(int32_t RPESSOA, int32_t rContato, int32_t Vendedor, const std::string& DATAPROVAVEL,
                            const std::string& codClasseProdutos, int32_t rIndicador, const std::string& Observacao,
                            const std::string& NOME, double ValorProvavel, int16_t& nErro) override;
  std::string Alterar_Negocio(const Variant& oidNegocio, int32_t rContato, int32_t Vendedor,
                              const std::string& DATAPROVAVEL, const std::string& codClasseProdutos,
                              int32_t rIndicador, const std::string& Observacao, double ValorProvavel,
                              int16_t& nErro) override;
  Variant Alterar_Vendedor_Negocio(const Variant& NOVOVENDEDOR, const Variant& oidNegocio) override;
  Variant Alterar_Vendedor_Prospect(const Variant& NOVOVENDEDOR, const Variant& OIDProspect) override;

  // outcome.cpp: deal outcome
  Variant Fechar_Negocio(const Variant& DATAFECHAMENTO, const Variant& oidNegocio) override;
  Variant Perder_Negocio(const Variant& DATAFECHAMENTO, int32_t RMOTIVO, const Variant& Observacao,
                         int32_t oidNegocio) override;
  Variant Estornar_Negocio(const Variant& oidNegocio) override;
  std::string Negocio_Status(int32_t oidNegocio) override;
  Variant Fechamento_Previsto(const Variant& DATAFECHAMENTO, const Variant& DATAPROVAVEL,
                              const Variant& RMOTIVO) override;
  std::string Diadecorrido(const Variant& oidNegocio) override;

  // activities.cpp: activities
  Variant Cadastrar_Atividade(int32_t RPESSOA, int32_t RNEGOCIOPOSSIVEL, int32_t RATIVIDADE, int32_t rVendedor,
                              int32_t rContato, const Variant& DATA, const std::string& Observacao,
                              const Variant& PROXIMOCONTATO, const Variant& RPROXIMAATIVIDADE,
                              const Variant& CRIADOEM, const Variant& NOME,
                              const Variant& RPROXIMOVENDEDOR) override;
  Variant Alterar_Atividade(int32_t RPESSOA, int32_t RNEGOCIOPOSSIVEL, int32_t rVendedor, int32_t rContato,
                            const Variant& DATA, const Variant& PROXIMOCONTATO, int32_t OIDATIVIDADE,
                            const std::string& Observacao, int32_t ATIVIDADE, const Variant& RPROXIMAATIVIDADE,
                            const Variant& RPROXIMOVENDEDOR) override;

  // visibility.cpp: visibility lists
  std::string String_Negocio_Vendedor(int32_t OidVendedor, const Variant& OIDEMPRESA, bool ABERTO, bool FECHADO,
                                      bool Perdido, int16_t tipoBusca) override;
  Variant String_Empresa_Vendedor(int32_t OidVendedor, bool Cliente) override;
  std::string String_filho(const Variant& OID) override;
  int32_t OidEmpresaCorrente() override;

  // companies.cpp: companies and contacts
  std::string Cadastrar_Empresa(const Variant& RAZAOSOCIAL, const Variant& Vendedor, const Variant& Observacao,
                                const Variant& NOME, const Variant& CIDADE, const Variant& CEP,
                                const Variant& BAIRRO, const Variant& Complemento, const Variant& Numero,
                                const Variant& Rua, const Variant& CATEGORIA_CADASTRO) override;
  std::string Alterar_Empresa(Variant& OID, const Variant& RAZAOSOCIAL, const Variant& Vendedor,
                              const std::string& Observacao, const Variant& NOME, const Variant& CIDADE,
                              const Variant& CEP, const Variant& BAIRRO, const Variant& Complemento,
                              const Variant& Numero, const Variant& Rua) override;
  std::string Cadastrar_Contato(int32_t Vendedor, const Variant& NOMECONTATO, int32_t CARGO,
                                int32_t Empresa) override;
  std::string Alterar_Contato(Variant& OID, const Variant& Vendedor, const Variant& NOMECONTATO,
                              const Variant& CARGO, const Variant& Empresa) override;

  // catalog.cpp: cities, classifications, products, files, deletion
  Variant Cadastrar_Cidade(const Variant& RPROVINCIA, const Variant& DDD, const std::string& Observacao,
                           const Variant& NOME, const Variant& CRIADOPOR) override;
  std::string Cadastrar_Classificacao(const Variant& RELACIONADO, const Variant& CATEGORIA) override;
  Variant Cadastrar_Produto(const Variant& NOME) override;
  Variant Alterar_Produto(const Variant& NOME, const Variant& OID) override;
  Variant Excluir_Produto(const Variant& OID) override;
  Variant Adicionar_Arquivo(const Variant& Arquivo, const Variant& NOME, const Variant& CRIADOPOR,
                            const std::string& Observacao, const Variant& RITEM) override;
  Variant Excluir_Arquivo(int32_t IDARQUIVO, int32_t OIDFUNCIONARIO) override;
  std::string Escrever_Tamanho_Arquivo(Variant& TAM) override;
  Variant Excluir(const Variant& NOME, const Variant& CODIGO, int32_t EXCLUIDOPOR, Date EXCLUIDOEM,
                  int32_t RAPLICATIVO, int32_t CID, int32_t OID) override;

  // sellers.cpp: sellers
  bool Cadastrar_Vendedor(const Variant& NomeDaPessoa, const Variant& NomeDaRua, const Variant& Numero,
                          const Variant& Complemento, const Variant& NomeBairro, const Variant& CEP,
                          const Variant& rCidade, const Variant& ListaDeGrupos, Variant& LoginDoCRM,
                          const Variant& SenhaDoCRM, const Variant& RespCadastro, Variant& OidPessoaFisica,
                          const Variant& msgusr, const std::string& Observacao) override;
  bool Alterar_Grupo_Vendedor(int32_t RGRUPO, int32_t OIDPessoa) override;

  // forms.cpp: additional-data forms
  void Aditivo_Escrever(int32_t DadoAdicional, int32_t Contador, bool EscreverLinhaTab,
                        const std::string& ValorSelecionado, const std::string& ConcatHtml) override;
  void Aditivo_Escrever_Item(const Variant& RITEM, int32_t Visivel, int32_t AlterarItem,
                             const std::string& ConcatHtml, const std::string& Except) override;
  std::string Aditivo_Ver(int32_t RELACIONADO, int32_t Definicao) override;
  std::string Alterar_Aditivo(const Variant& RELACIONADO, const Variant& Definicao, const Variant& valor,
                              bool CRIAR_SE_NAO_HOUVER) override;

  // For the area files.

  // The handler shape of every operation (see above).
  template <class Body>
  decltype(auto) operation(std::string_view name, Body&& body) {
    return nexolum::guarded(nexolum::source::kCRM, name, std::forward<Body>(body));
  }
  // The component's per-thread module (host objects: Response, Session, Application).
  Module& module() { return *module_; }
  // Element 4 of the session variable "InformacoesUsuario": the logged-in user's visibility
  // list as the page stored it after Logar (unchecked, the value as stored). Raises 91 outside
  // a request, 13 when the variable holds no array, 9 when the array has no element 4.
  Variant session_visibility_element();
  // The same element as text.
  std::string session_visibility_list();

 private:
  // The body of Executar*: `sql` through NexConn.RunSQL into `slot`.
  Variant execute(std::string_view name, nexolum::db::RecordsetRef& slot, const Variant& sql,
                  const Variant& CursorType, const Variant& LockType, const Variant& CursorLocation,
                  int32_t MaxRecords);

  std::shared_ptr<Module> module_;
  nexolum::db::RecordsetRef rs_;
  nexolum::db::RecordsetRef rs2_;
  nexolum::db::RecordsetRef rs3_;
  nexolum::db::RecordsetRef rs6_;
  Variant sValor_;
  uint8_t p_valor_negocio_ = 1;
};

}  // namespace quorvane
