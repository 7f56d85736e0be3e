// The CRM component, created by pages as "Quorvane.CRM": one object per request. It hands out
// the thread's shared objects (NexConn, NexBase, NexData, cGrupoUsuarios, cPessoaJuridica,
// cVendedor: the same ones to every CRM on the thread), runs the page's own SQL in four
// record-set slots, and carries the business operations of the CRM.
//
// Construction configures the thread's Conn from the application variables (outside a request
// it fails with 91; a time-out that is not a 16-bit number fails with its conversion error).
// The end of a CRM releases the thread's host objects of the component, nothing else.
//
// Operations that touch the database need the thread's Conn open (NexConn.OpenConn); none opens
// or closes it, except Finalizar_Sessao_Uso. Failures are raised with "Quorvane.CRM." followed
// by the operation's name as source and the caught number and description; business rules
// raise 1001 with their message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "nexolum/data/conn.h"
#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/dispatch.h"
#include "nexolum/store/base.h"
#include "nexolum/util/manipula_data.h"
#include "quorvane/groups/grupo_usuarios.h"
#include "quorvane/trees/pessoa_juridica.h"
#include "quorvane/trees/vendedor.h"

namespace quorvane {

using nexolum::Date;
using nexolum::Variant;

// Defaults of the optional arguments, used by typed callers and by the calls by name alike.
namespace crm_default {
constexpr int32_t kCursorType = 3;      // Executar*: static cursor
constexpr int32_t kLockType = 1;        // Executar*: read-only
constexpr int32_t kCursorLocation = 2;  // Executar*: server-side
constexpr int32_t kMaxRecords = 0;      // Executar*: no limit
constexpr int16_t kMotivo = 2;          // Finalizar_Sessao_Uso: the default closing reason
constexpr bool kDataEHora = true;       // DataAgora: with the time
constexpr bool kAbrirSessaoUso = true;  // Logar: opens a usage session
}  // namespace crm_default

// Members in interface order. Arguments are passed by reference: those a member changes are
// non-const references (the caller sees the change), the others are taken as values.
class CRM : public nexolum::Dispatch {
 public:
  // 1-4. Record-set members: the result of the last Executar, Executar2, Executar3, Executar6
  // (nothing before the first, and after a failed one). Logar works in rs, Perder_Negocio and
  // Estornar_Negocio in rs2. Assigned by reference.
  virtual nexolum::db::RecordsetRef rs() = 0;
  virtual void rs(nexolum::db::RecordsetRef value) = 0;
  virtual nexolum::db::RecordsetRef rs2() = 0;
  virtual void rs2(nexolum::db::RecordsetRef value) = 0;
  virtual nexolum::db::RecordsetRef rs3() = 0;
  virtual void rs3(nexolum::db::RecordsetRef value) = 0;
  virtual nexolum::db::RecordsetRef rs6() = 0;
  virtual void rs6(nexolum::db::RecordsetRef value) = 0;
  // 5. A general-purpose value; some operations leave their working list or value in it.
  virtual Variant sValor() = 0;
  virtual void sValor(Variant value) = 0;
  // 6. Page-side flag: 0 and 1 are stored as given, any other byte as 1; 1 after construction.
  virtual void PValorNegocio(uint8_t value) = 0;
  virtual uint8_t PValorNegocio() = 0;

  // 7-12. The thread's shared objects (the same on every CRM of the thread).
  virtual nexolum::ConnRef NexConn() = 0;
  virtual nexolum::BaseRef NexBase() = 0;
  virtual nexolum::ManipulaDataRef NexData() = 0;
  virtual GrupoUsuariosRef cGrupoUsuarios() = 0;
  virtual PessoaJuridicaRef cPessoaJuridica() = 0;
  virtual VendedorRef cVendedor() = 0;

  // 13. Attaches a file's bytes to an item; returns 0.
  virtual Variant Adicionar_Arquivo(const Variant& Arquivo, const Variant& NOME, const Variant& CRIADOPOR,
                                    const std::string& Observacao, const Variant& RITEM) = 0;
  // 14-16. Additional-data form fields, written into the response; the stored value as text.
  virtual void Aditivo_Escrever(int32_t DadoAdicional, int32_t Contador, bool EscreverLinhaTab,
                                const std::string& ValorSelecionado, const std::string& ConcatHtml) = 0;
  virtual void Aditivo_Escrever_Item(const Variant& RITEM, int32_t Visivel, int32_t AlterarItem,
                                     const std::string& ConcatHtml, const std::string& Except) = 0;
  virtual std::string Aditivo_Ver(int32_t RELACIONADO, int32_t Definicao) = 0;

  // 17. A number typed in a form as a Double: "1234.5", "1.234,56" and "1.23" are read as the
  // user meant them; Null and non-numbers give 0. Rewrites `valor` with the normalised text
  // ("0" for Null). No handler: an Empty `valor` raises 13 as the conversion does.
  virtual Variant FormataNumero(Variant& valor) = 0;
  // 18. Null stays Null; anything else as a 32-bit integer (ties to even; 13 for a non-number).
  virtual Variant FormataOid(const Variant& valor) = 0;
  // 19-22. Run the page's SQL unchanged through NexConn.RunSQL (cache size 1, page size 10) into
  // rs, rs2, rs3, rs6 and return "0". Executar2 always opens a server-side cursor. On failure
  // the slot is set to nothing and the error raised again with the operation's source. The
  // cursor type, lock type and cursor location are values that the operation reads as numbers
  // when it hands them on, so one that is no number fails inside it (Executar2 never reads its
  // cursor location).
  virtual Variant Executar(const Variant& sql, const Variant& CursorType = Variant(crm_default::kCursorType),
                          const Variant& LockType = Variant(crm_default::kLockType),
                          const Variant& CursorLocation = Variant(crm_default::kCursorLocation),
                          int32_t MaxRecords = crm_default::kMaxRecords) = 0;
  virtual Variant Executar2(const Variant& sql, const Variant& CursorType = Variant(crm_default::kCursorType),
                          const Variant& LockType = Variant(crm_default::kLockType),
                          const Variant& CursorLocation = Variant(crm_default::kCursorLocation),
                          int32_t MaxRecords = crm_default::kMaxRecords) = 0;
  virtual Variant Executar3(const Variant& sql, const Variant& CursorType = Variant(crm_default::kCursorType),
                          const Variant& LockType = Variant(crm_default::kLockType),
                          const Variant& CursorLocation = Variant(crm_default::kCursorLocation),
                          int32_t MaxRecords = crm_default::kMaxRecords) = 0;
  virtual Variant Executar6(const Variant& sql, const Variant& CursorType = Variant(crm_default::kCursorType),
                          const Variant& LockType = Variant(crm_default::kLockType),
                          const Variant& CursorLocation = Variant(crm_default::kCursorLocation),
                          int32_t MaxRecords = crm_default::kMaxRecords) = 0;

  // 23-24. Deal outcome.
  virtual Variant Fechamento_Previsto(const Variant& DATAFECHAMENTO, const Variant& DATAPROVAVEL,
                                      const Variant& RMOTIVO) = 0;
  virtual Variant Fechar_Negocio(const Variant& DATAFECHAMENTO, const Variant& oidNegocio) = 0;
  // 25. Subquery of the deal OIDs the seller (0: the logged-in user) may see.
  virtual std::string String_Negocio_Vendedor(int32_t OidVendedor, const Variant& OIDEMPRESA, bool ABERTO,
                                              bool FECHADO, bool Perdido, int16_t tipoBusca) = 0;
  // 26. A file size for display; may rewrite `TAM` with the formatted number.
  virtual std::string Escrever_Tamanho_Arquivo(Variant& TAM) = 0;
  // 27. Subquery of the company OIDs the seller (0: the logged-in user) may see.
  virtual Variant String_Empresa_Vendedor(int32_t OidVendedor, bool Cliente) = 0;
  // 28. Appends the organisation subtree below OID to sValor; returns "0".
  virtual std::string String_filho(const Variant& OID) = 0;
  // 29-31. Deletion records, products, attached files.
  virtual Variant Excluir(const Variant& NOME, const Variant& CODIGO, int32_t EXCLUIDOPOR, Date EXCLUIDOEM,
                          int32_t RAPLICATIVO, int32_t CID, int32_t OID) = 0;
  virtual Variant Excluir_Produto(const Variant& OID) = 0;
  virtual Variant Excluir_Arquivo(int32_t IDARQUIVO, int32_t OIDFUNCIONARIO) = 0;
  // 32. Saves a posted additional value; a message text for the expected refusals.
  virtual std::string Alterar_Aditivo(const Variant& RELACIONADO, const Variant& Definicao, const Variant& valor,
                                      bool CRIAR_SE_NAO_HOUVER) = 0;
  // 33-34. Activities (note the different argument orders).
  virtual Variant Alterar_Atividade(int32_t RPESSOA, int32_t RNEGOCIOPOSSIVEL, int32_t rVendedor, int32_t rContato,
                                    const Variant& DATA, const Variant& PROXIMOCONTATO, int32_t OIDATIVIDADE,
                                    const std::string& Observacao, int32_t ATIVIDADE,
                                    const Variant& RPROXIMAATIVIDADE, const Variant& RPROXIMOVENDEDOR) = 0;
  virtual Variant Cadastrar_Atividade(int32_t RPESSOA, int32_t RNEGOCIOPOSSIVEL, int32_t RATIVIDADE,
                                      int32_t rVendedor, int32_t rContato, const Variant& DATA,
                                      const std::string& Observacao, const Variant& PROXIMOCONTATO,
                                      const Variant& RPROXIMAATIVIDADE, const Variant& CRIADOEM, const Variant& NOME,
                                      const Variant& RPROXIMOVENDEDOR) = 0;
  // 35-36. Cities and classifications.
  virtual Variant Cadastrar_Cidade(const Variant& RPROVINCIA, const Variant& DDD, const std::string& Observacao,
                                   const Variant& NOME, const Variant& CRIADOPOR) = 0;
  virtual std::string Cadastrar_Classificacao(const Variant& RELACIONADO, const Variant& CATEGORIA) = 0;
  // 37. Changes a company; leaves the company's OID in `OID` as a 32-bit integer.
  virtual std::string Alterar_Empresa(Variant& OID, const Variant& RAZAOSOCIAL, const Variant& Vendedor,
                                      const std::string& Observacao, const Variant& NOME, const Variant& CIDADE,
                                      const Variant& CEP, const Variant& BAIRRO, const Variant& Complemento,
                                      const Variant& Numero, const Variant& Rua) = 0;
  // 38. Renames a product.
  virtual Variant Alterar_Produto(const Variant& NOME, const Variant& OID) = 0;
  // 39. Changes a deal; `nErro` is written back with the step reached.
  virtual std::string Alterar_Negocio(const Variant& oidNegocio, int32_t rContato, int32_t Vendedor,
                                      const std::string& DATAPROVAVEL, const std::string& codClasseProdutos,
                                      int32_t rIndicador, const std::string& Observacao, double ValorProvavel,
                                      int16_t& nErro) = 0;
  // 40-41. Move a deal or a company to another seller.
  virtual Variant Alterar_Vendedor_Negocio(const Variant& NOVOVENDEDOR, const Variant& oidNegocio) = 0;
  virtual Variant Alterar_Vendedor_Prospect(const Variant& NOVOVENDEDOR, const Variant& OIDProspect) = 0;
  // 42. Registers a company with its address; its OID as text, or the duplicate-name message.
  virtual std::string Cadastrar_Empresa(const Variant& RAZAOSOCIAL, const Variant& Vendedor,
                                        const Variant& Observacao, const Variant& NOME, const Variant& CIDADE,
                                        const Variant& CEP, const Variant& BAIRRO, const Variant& Complemento,
                                        const Variant& Numero, const Variant& Rua,
                                        const Variant& CATEGORIA_CADASTRO) = 0;
  // 43. Changes a contact; leaves the contact's OID in `OID` as a 32-bit integer.
  virtual std::string Alterar_Contato(Variant& OID, const Variant& Vendedor, const Variant& NOMECONTATO,
                                      const Variant& CARGO, const Variant& Empresa) = 0;
  // 44. Registers a contact at a company; its OID as text.
  virtual std::string Cadastrar_Contato(int32_t Vendedor, const Variant& NOMECONTATO, int32_t CARGO,
                                        int32_t Empresa) = 0;
  // 45. Creates a deal; its OID, or a message text. `nErro` is written back with the step
  // reached.
  virtual Variant Cadastrar_Negocio(int32_t RPESSOA, int32_t rContato, int32_t Vendedor,
                                    const std::string& DATAPROVAVEL, const std::string& codClasseProdutos,
                                    int32_t rIndicador, const std::string& Observacao, const std::string& NOME,
                                    double ValorProvavel, int16_t& nErro) = 0;
  // 46. Adds a product; 0, or the duplicate-name message.
  virtual Variant Cadastrar_Produto(const Variant& NOME) = 0;
  // 47. Moves a seller (by value) to another group.
  virtual bool Alterar_Grupo_Vendedor(int32_t RGRUPO, int32_t OIDPessoa) = 0;
  // 48. Registers a seller with login and groups; writes the upper-case login back into
  // `LoginDoCRM` and the new person's OID into `OidPessoaFisica`. Observacao is by value.
  virtual bool Cadastrar_Vendedor(const Variant& NomeDaPessoa, const Variant& NomeDaRua, const Variant& Numero,
                                  const Variant& Complemento, const Variant& NomeBairro, const Variant& CEP,
                                  const Variant& rCidade, const Variant& ListaDeGrupos, Variant& LoginDoCRM,
                                  const Variant& SenhaDoCRM, const Variant& RespCadastro, Variant& OidPessoaFisica,
                                  const Variant& msgusr, const std::string& Observacao) = 0;

  // 49. `valor1` formatted as "##,##0.00" ("1.234,50"), stored back and returned; a text that is
  // not a number is returned unchanged. No handler.
  virtual std::string converte(std::string& valor1) = 0;
  // 50. Today as "dd/mm/yyyy", with " hh:mm:ss" when DATAEHORA is true. Called by name it
  // behaves as ManipulaData.DataAgora: only True (-1) adds the time, 1 gives the date alone.
  virtual std::string DataAgora(bool DATAEHORA = crm_default::kDataEHora) = 0;
  // 51-52. Elapsed days of a deal; reopening a deal.
  virtual std::string Diadecorrido(const Variant& oidNegocio) = 0;
  virtual Variant Estornar_Negocio(const Variant& oidNegocio) = 0;

  // 53. Checks user name and password (USR upper-cased, digest of USR + PWD with nTipo 11
  // compared with the stored one; both bound, never put into the SQL), fills `InfoUsr` with a
  // new array 0..11 (person, user, log-in moment, session, seller register) and returns true.
  // A user linked to more than one person: true with the count in InfoUsr(7) and no session.
  // With exactly one: opens a CRM usage session when Abrir_Sessao_Uso, then looks the seller up
  // by senhaVendedor. Raises 1001 "Usuário ou senha inválidos!" and 1001 "Não existe esse
  // vendedor cadastrado no sistema de usuários!" (the session then stays open); `InfoUsr` keeps
  // what was stored before a failure. Works in `rs`, which afterwards holds a closed record
  // set (nothing after a failure). All arguments but InfoUsr are by value.
  virtual bool Logar(const std::string& USR, const std::string& PWD, Variant& InfoUsr, const std::string& Estacao = "",
                     bool Abrir_Sessao_Uso = crm_default::kAbrirSessaoUso,
                     const std::string& senhaVendedor = "") = 0;
  // 54-56. Deal status, the company in use, losing a deal.
  virtual std::string Negocio_Status(int32_t oidNegocio) = 0;
  virtual int32_t OidEmpresaCorrente() = 0;
  virtual Variant Perder_Negocio(const Variant& DATAFECHAMENTO, int32_t RMOTIVO, const Variant& Observacao,
                                 int32_t oidNegocio) = 0;
  // 57. The text of StrValue with every single quote doubled. No handler (Null raises 94).
  virtual Variant PrepararVariavel(const Variant& StrValue) = 0;
  // 58. True when Vendedor is one of the OIDs of element 4 of the session variable
  // "InformacoesUsuario" (the logged-in user's visibility list), read from the first to the
  // first match. Raises (13, 9, 91 ...) when the variable holds no array, the array has no
  // element 4, or a part before the match is not a number.
  virtual bool VerificaSubordinado(int32_t Vendedor) = 0;
  // 59-60. Usage sessions of the CRM application (20090): as Base.Iniciar_Sessao_Uso and
  // Base.Finalizar_Sessao_Uso, with this class's source; closing first opens the thread's
  // connection when it is not open.
  virtual int32_t Iniciar_Sessao_Uso(int32_t rUsuario, const std::string& Estacao) = 0;
  virtual bool Finalizar_Sessao_Uso(int32_t OIDSessaoApp, int16_t Motivo = crm_default::kMotivo) = 0;


  std::string_view class_name() const override { return "CRM"; }
  Variant invoke(std::string_view member, nexolum::CallKind kind, nexolum::Args& args) override;
};

using CRMRef = std::shared_ptr<CRM>;

}  // namespace quorvane
