// The Base object of a thread. Its members are defined by area, one file each:
//   base_object.cpp     construction, the shared helpers, Gerar_Oid
//   items.cpp           cadastrar_item, alterar_item, excluir_item
//   aditivos.cpp        additional values, parameters, labels, item names
//   groupings.cpp       groupings, classifications, categories, sequence numbers
//   base_utilities.cpp  digest, check digits, padding, number formatting (no database)
//   contacts.cpp        contacts, addresses, communications
//   sessions.cpp        usage sessions
//   accounts.cpp        accounting-account lookups
// Calls by name are in base_dispatch.cpp.
//
// Every database operation runs its body through `guarded`, which releases the working record
// set and raises the caught error again with "Nexolum.Base." + the operation's name as source;
// inside the body the working record set is held by a WorkingRecordset, which closes it and sets
// it to nothing on every path.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "nexolum/data/conn.h"
#include "nexolum/frame/error.h"
#include "nexolum/store/base.h"
#include "nexolum/store/base_services.h"
#include "nexolum/store/working_recordset.h"

namespace nexolum {

class BaseObject final : public Base {
 public:
  explicit BaseObject(BaseServices services) : services_(std::move(services)) {}

  int32_t Iniciar_Sessao_Uso(int32_t rUsuario, const std::string& Estacao, int32_t OidAplicativo) override;
  bool Finalizar_Sessao_Uso(int32_t OIDSessaoApp, int16_t Motivo) override;

  db::RecordsetRef fObterRotuloCpo(int32_t RAPLICATIVO) override;
  std::string fObterValorParametro(const std::string& pNOMEINTERNO, int32_t pOidItem,
                                   const std::string& pTipo) override;
  std::string fObterNomeItem(int32_t pOidItem) override;

  int32_t Gerar_Oid() override;

  bool cadastrar_aditivo(int32_t RITEM, int32_t RDEFINICAO, const Variant& DADO) override;
  bool alterar_aditivo(int32_t RITEM, int32_t RDEFINICAO, const Variant& DADO, bool CRIAR_SE_NAO_HOUVER) override;
  std::string tipo_aditivo(int32_t TIPO) override;

  bool cadastrar_agrupamento(int32_t RPAPEL, int32_t RGRUPO, int32_t RITEM) override;
  bool cadastrar_classificacao(int32_t RITEM, int32_t RCATEGORIA) override;
  int32_t fObterNovoNumOrd(const std::string& CODIGO, const std::string& NOME_INTERNO, int32_t Max) override;

  Variant fExecutarCriptografia(const std::string& sEntrada, int16_t nTipo) override;
  bool fCalcularDV10_GeralArrecadacao(std::string& sCodigoBarra) override;
  bool fCalcularDV11_Cobranca(std::string& sCodigoBarra) override;
  bool fCalcularDV10_Cobranca(const std::string& sCodigoBarra) override;
  std::string CompleteWith(const std::string& Data, int16_t Size, int16_t Side,
                           const std::string& Complemento) override;

  int32_t cadastrar_item(int32_t pCRIADOPOR, const std::string& pNOME, int32_t pCID, int32_t pOID, int32_t pRESCOPO,
                         const Variant& pCRIADOEM, const Variant& pATUALIZADOEM, int32_t pATUALIZADOPOR,
                         const std::string& pOBSERVACAO, const std::string& pCODIGO, int16_t pEXCLUIDO) override;
  int32_t alterar_item(int32_t pOID, int32_t pATUALIZADOPOR, const Variant& pNOME, const Variant& pRESCOPO,
                       const Variant& pATUALIZADOEM, const Variant& pOBSERVACAO, const Variant& pCODIGO) override;
  bool excluir_item(const std::string& pNOME, const std::string& pCODIGO, int32_t pEXCLUIDOPOR, Date pEXCLUIDOEM,
                    int32_t pRAPLICATIVO, int32_t pCID, int32_t pOID, bool pDeixarNaLixeira) override;

  int32_t cadastrar_categoria(int32_t pRSUPER, const std::string& pNOMEINTERNO, int32_t pOID) override;

  int32_t cadastrar_contato(const std::string& pNomeContato, int32_t pCargo, int32_t pOidEmpresa,
                            int32_t pRespCadastro) override;
  int32_t alterar_contato(const Variant& pOID, const std::string& pNomeContato, int32_t pCargo, int32_t pOidEmpresa,
                          int32_t pRespCadastro) override;
  int32_t cadastrar_endereco(int32_t pRITEM, int32_t pRCIDADE, const std::string& pCEP, const std::string& pBAIRRO,
                             const std::string& pCOMPLEMENTO, const std::string& pNUMERO, const std::string& pRUA,
                             const std::string& pREFERENCIA, int32_t pRespCadastro) override;
  int32_t alterar_endereco(int32_t pOID, int32_t pRITEM, int32_t pRCIDADE, const std::string& pCEP,
                           const std::string& pBAIRRO, const std::string& pCOMPLEMENTO, const std::string& pNUMERO,
                           const std::string& pRUA, const std::string& pREFERENCIA, int32_t pRespCadastro) override;
  bool cadastrar_comunicacao(int32_t pRITEM, int32_t pRTIPO, int32_t pRENDERECO, const std::string& pVALOR) override;
  bool alterar_comunicacao(int32_t pOID, int32_t pRITEM, int32_t pRTIPO, int32_t pRENDERECO,
                           const std::string& pVALOR) override;

  std::string Format_Number(const std::string& Valor, const std::string& TIPO) override;

  int32_t fBuscarContaAssociada(int32_t p_rPlanoDeContas, int32_t p_rItem, int32_t p_rFonteDoValor,
                                int32_t p_rCategoria) override;
  int32_t fBuscarContaAnalitica(int32_t p_OidItem, int32_t p_OidContaSintetica) override;
  std::string fObterCodContaContabil(int32_t OidContaContabil) override;

 private:
  // The handler shape of every database operation: runs `body`; on failure releases the working
  // record set and raises the caught number and description with "Nexolum.Base." + `operation`.
  template <class Body>
  decltype(auto) guarded_operation(std::string_view operation, Body&& body) {
    return guarded(source::kBase, operation, std::forward<Body>(body), [this] { WorkingRecordset::release(rs_); });
  }

  // The thread's connection manager.
  const ConnRef& conn() const { return services_.conn; }
  // The thread's last business message (gMensagem).
  const std::string& message() const { return *services_.mensagem; }
  // The open first connection of the thread's Conn; raises 91 when there is none.
  db::Connection& conex() const;
  // A new OID from the allocator for a row about to be written. Raises 1001 when no range could
  // be reserved (the allocator yields 0): no row is ever written with OID 0.
  int32_t new_oid();
  // Puts `message` into gMensagem and raises 1001 with it as description.
  [[noreturn]] void business_error(std::string message) const;
  // The aditivo column that holds values of the definition RDEFINICAO (read through the working
  // record set, closed before returning); raises 1001 "Aditivo inexistente." when there is none.
  std::string definition_column(WorkingRecordset& rs, int32_t RDEFINICAO);

  BaseServices services_;
  // The working record set (see working_recordset.h).
  db::RecordsetRef rs_;
};

}  // namespace nexolum
