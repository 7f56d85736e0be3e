// The object-store operations and utilities of a thread, handed out by CMain.CBase.
//
// Every operation that touches the database runs on the thread's Conn, whose first connection
// must be open; none opens or closes it. Failures are raised with "Nexolum.Base." followed by
// the operation's name as source and the caught number and description; business rules raise
// 1001 with their message. Each operation releases its working record set on every path.
#pragma once

#include <memory>
#include <string>

#include "nexolum/data/db/recordset.h"
#include "nexolum/frame/dispatch.h"

namespace nexolum {

// Fixed OIDs and codes of the object store.
namespace oid {
constexpr int32_t kGeneral = 1;        // general entry item; default item of parameters
constexpr int32_t kRoot = 7;           // none / root scope / "allocate a new OID"
constexpr int32_t kCategoryContact = 1000;
constexpr int32_t kCategoryAddress = 1066;
constexpr int32_t kClassAddress = 26;
constexpr int32_t kClassPerson = 45;
}  // namespace oid

// Members in interface order.
class Base : public Dispatch {
 public:
  // Usage sessions.
  virtual int32_t Iniciar_Sessao_Uso(int32_t rUsuario, const std::string& Estacao, int32_t OidAplicativo) = 0;
  virtual bool Finalizar_Sessao_Uso(int32_t OIDSessaoApp, int16_t Motivo = 2) = 0;

  // Labels, parameters, item names.
  virtual db::RecordsetRef fObterRotuloCpo(int32_t RAPLICATIVO) = 0;
  virtual std::string fObterValorParametro(const std::string& pNOMEINTERNO, int32_t pOidItem = 1,
                                           const std::string& pTipo = "S") = 0;
  virtual std::string fObterNomeItem(int32_t pOidItem) = 0;

  // A new OID, or 0 when no range could be reserved. Allocator errors pass unchanged.
  virtual int32_t Gerar_Oid() = 0;

  // Additional values.
  virtual bool cadastrar_aditivo(int32_t RITEM, int32_t RDEFINICAO, const Variant& DADO) = 0;
  virtual bool alterar_aditivo(int32_t RITEM, int32_t RDEFINICAO, const Variant& DADO,
                               bool CRIAR_SE_NAO_HOUVER = true) = 0;
  virtual std::string tipo_aditivo(int32_t TIPO) = 0;

  // Groupings, classifications, sequence numbers.
  virtual bool cadastrar_agrupamento(int32_t RPAPEL, int32_t RGRUPO, int32_t RITEM) = 0;
  virtual bool cadastrar_classificacao(int32_t RITEM, int32_t RCATEGORIA) = 0;
  virtual int32_t fObterNovoNumOrd(const std::string& CODIGO, const std::string& NOME_INTERNO = "",
                                   int32_t Max = -1) = 0;

  // Password digest.
  virtual Variant fExecutarCriptografia(const std::string& sEntrada, int16_t nTipo) = 0;

  // Bank-slip check digits; the first two rewrite `sCodigoBarra` (see their description).
  virtual bool fCalcularDV10_GeralArrecadacao(std::string& sCodigoBarra) = 0;
  virtual bool fCalcularDV11_Cobranca(std::string& sCodigoBarra) = 0;
  virtual bool fCalcularDV10_Cobranca(const std::string& sCodigoBarra) = 0;

  // Padding.
  virtual std::string CompleteWith(const std::string& Data, int16_t Size, int16_t Side = 1,
                                   const std::string& Complemento = " ") = 0;

  // Items.
  virtual int32_t cadastrar_item(int32_t pCRIADOPOR, const std::string& pNOME, int32_t pCID, int32_t pOID = 7,
                                 int32_t pRESCOPO = 7, const Variant& pCRIADOEM = Variant::missing(),
                                 const Variant& pATUALIZADOEM = Variant::missing(), int32_t pATUALIZADOPOR = -1,
                                 const std::string& pOBSERVACAO = "", const std::string& pCODIGO = "",
                                 int16_t pEXCLUIDO = 0) = 0;
  virtual int32_t alterar_item(int32_t pOID, int32_t pATUALIZADOPOR, const Variant& pNOME = Variant::missing(),
                               const Variant& pRESCOPO = Variant::missing(),
                               const Variant& pATUALIZADOEM = Variant::missing(),
                               const Variant& pOBSERVACAO = Variant::missing(),
                               const Variant& pCODIGO = Variant::missing()) = 0;
  virtual bool excluir_item(const std::string& pNOME, const std::string& pCODIGO, int32_t pEXCLUIDOPOR,
                            Date pEXCLUIDOEM, int32_t pRAPLICATIVO, int32_t pCID, int32_t pOID,
                            bool pDeixarNaLixeira = true) = 0;

  // Categories.
  virtual int32_t cadastrar_categoria(int32_t pRSUPER, const std::string& pNOMEINTERNO = "", int32_t pOID = 7) = 0;

  // Contacts, addresses, communications. `pOID` of alterar_contato is the contact's OID as
  // digits (a number is accepted too).
  virtual int32_t cadastrar_contato(const std::string& pNomeContato, int32_t pCargo, int32_t pOidEmpresa,
                                    int32_t pRespCadastro = 1) = 0;
  virtual int32_t alterar_contato(const Variant& pOID, const std::string& pNomeContato, int32_t pCargo,
                                  int32_t pOidEmpresa, int32_t pRespCadastro = 1) = 0;
  virtual int32_t cadastrar_endereco(int32_t pRITEM, int32_t pRCIDADE, const std::string& pCEP,
                                     const std::string& pBAIRRO, const std::string& pCOMPLEMENTO,
                                     const std::string& pNUMERO, const std::string& pRUA,
                                     const std::string& pREFERENCIA = "", int32_t pRespCadastro = 1) = 0;
  virtual int32_t alterar_endereco(int32_t pOID, int32_t pRITEM, int32_t pRCIDADE, const std::string& pCEP,
                                   const std::string& pBAIRRO, const std::string& pCOMPLEMENTO,
                                   const std::string& pNUMERO, const std::string& pRUA,
                                   const std::string& pREFERENCIA = "", int32_t pRespCadastro = 1) = 0;
  virtual bool cadastrar_comunicacao(int32_t pRITEM, int32_t pRTIPO, int32_t pRENDERECO,
                                     const std::string& pVALOR = "") = 0;
  virtual bool alterar_comunicacao(int32_t pOID, int32_t pRITEM, int32_t pRTIPO, int32_t pRENDERECO,
                                   const std::string& pVALOR) = 0;

  // Number formatting.
  virtual std::string Format_Number(const std::string& Valor, const std::string& TIPO) = 0;

  // Accounting-account lookups.
  virtual int32_t fBuscarContaAssociada(int32_t p_rPlanoDeContas, int32_t p_rItem, int32_t p_rFonteDoValor,
                                        int32_t p_rCategoria) = 0;
  virtual int32_t fBuscarContaAnalitica(int32_t p_OidItem, int32_t p_OidContaSintetica) = 0;
  virtual std::string fObterCodContaContabil(int32_t OidContaContabil) = 0;

  std::string_view class_name() const override { return "Base"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using BaseRef = std::shared_ptr<Base>;

}  // namespace nexolum
