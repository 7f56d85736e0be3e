// Contacts (natural persons grouped into their company with a role), postal addresses (items of
// their own attached to any item) and communication entries of items.
//
// Each operation checks what the Base operations it calls return: the failure value (-1 from the
// item operations, false from the links) ends it with 1001 and the thread's last business
// message. Nothing runs in a transaction: a later failure leaves the rows of the earlier steps.
#include "nexolum/store/base_object.h"

namespace nexolum {
namespace {

constexpr std::string_view kNoCommunication = "A comunicação que está sendo alterada não existe!";

// The name of an address item: street, complement and number, one blank between each, untrimmed
// (an empty complement leaves two blanks between street and number).
std::string address_name(const std::string& rua, const std::string& complemento, const std::string& numero) {
  std::string name;
  name.reserve(rua.size() + complemento.size() + numero.size() + 2);
  name.append(rua).append(" ").append(complemento).append(" ").append(numero);
  return name;
}

// The columns an address is written with, in this order, on a new or a current row.
void set_address_columns(WorkingRecordset& rs, int32_t ritem, int32_t rcidade, const std::string& cep,
                         const std::string& bairro, const std::string& complemento, const std::string& numero,
                         const std::string& rua) {
  rs->SetField("RITEM", ritem);
  rs->SetField("RCIDADE", rcidade);
  rs->SetField("CEP", cep);
  rs->SetField("BAIRRO", bairro);
  rs->SetField("COMPLEMENTO", complemento);
  rs->SetField("NUMERO", numero);
  rs->SetField("RUA", rua);
}

bool failed(int32_t result) { return result == -1; }
bool failed(bool result) { return !result; }

// Ends the operation with 1001 and the thread's last business message when a called Base
// operation returned its failure value.
template <class Result>
void check_called(Result result, const std::string& message) {
  if (failed(result)) RaiseError(err::kBusinessRule, "Nexolum.Base", message);
}

}  // namespace

int32_t BaseObject::cadastrar_contato(const std::string& pNomeContato, int32_t pCargo, int32_t pOidEmpresa,
                                      int32_t pRespCadastro) {
  return guarded_operation("cadastrar_contato", [&] {
    const int32_t contato = cadastrar_item(pRespCadastro, pNomeContato, oid::kClassPerson, oid::kRoot, oid::kRoot,
                                           Variant::missing(), Variant::missing(), pRespCadastro, "", "", 0);
    check_called(contato, message());
    {
      WorkingRecordset rs(rs_);
      rs = conn()->OpenTable("pessoa", db::cursor::kKeyset, db::lock::kOptimistic);
      rs->AddNew();
      rs->SetField("RAZAOSOCIAL", std::string());
      rs->SetField("OID", contato);
      rs->SetField("IDENTIFICADOR", Variant::null());
      rs->Update();
      rs.close();
      rs = conn()->OpenTable("pessoafisica", db::cursor::kKeyset, db::lock::kOptimistic);
      rs->AddNew();
      rs->SetField("OID", contato);
      rs->Update();
      rs.close();
    }
    check_called(cadastrar_classificacao(contato, oid::kCategoryContact), message());
    check_called(cadastrar_agrupamento(pCargo, pOidEmpresa, contato), message());
    return contato;
  });
}

int32_t BaseObject::alterar_contato(const Variant& pOID, const std::string& pNomeContato, int32_t pCargo,
                                    int32_t pOidEmpresa, int32_t pRespCadastro) {
  return guarded_operation("alterar_contato", [&] {
    // Converted first: a text that is not a number changes nothing.
    const int32_t contato = to_long(pOID);
    check_called(alterar_item(contato, pRespCadastro, Variant(pNomeContato), Variant::missing(), Variant::missing(),
                              Variant::missing(), Variant::missing()),
                 message());
    // Only the contact's role in this company goes; its links to other companies, and its
    // groupings that are not roles, stay.
    conex().Execute("DELETE FROM agrupamento WHERE rpapel IN (SELECT oid FROM cargo_r)"
                     " AND ritem IN (SELECT oid FROM item_r) AND rgrupo = " +
                         std::to_string(pOidEmpresa) + " AND ritem = " + std::to_string(contato),
                     nullptr, -1);
    check_called(cadastrar_agrupamento(pCargo, pOidEmpresa, contato), message());
    return contato;
  });
}

int32_t BaseObject::cadastrar_endereco(int32_t pRITEM, int32_t pRCIDADE, const std::string& pCEP,
                                       const std::string& pBAIRRO, const std::string& pCOMPLEMENTO,
                                       const std::string& pNUMERO, const std::string& pRUA,
                                       const std::string& pREFERENCIA, int32_t pRespCadastro) {
  return guarded_operation("cadastrar_endereco", [&] {
    const int32_t endereco =
        cadastrar_item(pRespCadastro, address_name(pRUA, pCOMPLEMENTO, pNUMERO), oid::kClassAddress, oid::kRoot,
                       oid::kRoot, Variant::missing(), Variant::missing(), pRespCadastro, "", "", 0);
    check_called(endereco, message());
    {
      WorkingRecordset rs(rs_);
      rs = conn()->OpenTable("endereco", db::cursor::kKeyset, db::lock::kOptimistic);
      rs->AddNew();
      set_address_columns(rs, pRITEM, pRCIDADE, pCEP, pBAIRRO, pCOMPLEMENTO, pNUMERO, pRUA);
      rs->SetField("OID", endereco);
      rs->SetField("REFERENCIA", pREFERENCIA);
      rs->Update();
      rs.close();
    }
    check_called(cadastrar_classificacao(endereco, oid::kCategoryAddress), message());
    return endereco;
  });
}

int32_t BaseObject::alterar_endereco(int32_t pOID, int32_t pRITEM, int32_t pRCIDADE, const std::string& pCEP,
                                     const std::string& pBAIRRO, const std::string& pCOMPLEMENTO,
                                     const std::string& pNUMERO, const std::string& pRUA,
                                     const std::string& pREFERENCIA, int32_t pRespCadastro) {
  return guarded_operation("alterar_endereco", [&] {
    check_called(alterar_item(pOID, pRespCadastro, Variant(address_name(pRUA, pCOMPLEMENTO, pNUMERO)),
                              Variant::missing(), Variant::missing(), Variant::missing(), Variant::missing()),
                 message());
    std::string query = "SELECT * FROM endereco WHERE oid = " + std::to_string(pOID);
    WorkingRecordset rs(rs_);
    rs = conn()->RunSQL(query, db::cursor::kDynamic, db::lock::kOptimistic, db::location::kServer, 0, 1, 10);
    set_address_columns(rs, pRITEM, pRCIDADE, pCEP, pBAIRRO, pCOMPLEMENTO, pNUMERO, pRUA);
    // An empty reference keeps the stored one.
    if (!pREFERENCIA.empty()) rs->SetField("REFERENCIA", pREFERENCIA);
    rs->Update();
    rs.close();
    return pOID;
  });
}

bool BaseObject::cadastrar_comunicacao(int32_t pRITEM, int32_t pRTIPO, int32_t pRENDERECO,
                                       const std::string& pVALOR) {
  return guarded_operation("cadastrar_comunicacao", [&] {
    const int32_t oid = new_oid();
    WorkingRecordset rs(rs_);
    rs = conn()->OpenTable("comunicacao", db::cursor::kKeyset, db::lock::kOptimistic);
    rs->AddNew();
    rs->SetField("RITEM", pRITEM);
    rs->SetField("RTIPO", pRTIPO);
    rs->SetField("RENDERECO", pRENDERECO);
    rs->SetField("VALOR", pVALOR);
    rs->SetField("OID", oid);
    rs->Update();
    rs.close();
    return true;
  });
}

bool BaseObject::alterar_comunicacao(int32_t pOID, int32_t pRITEM, int32_t pRTIPO, int32_t pRENDERECO,
                                     const std::string& pVALOR) {
  return guarded_operation("alterar_comunicacao", [&] {
    std::string query = "SELECT * FROM comunicacao WHERE oid = " + std::to_string(pOID);
    WorkingRecordset rs(rs_);
    rs = conn()->RunSQL(query, db::cursor::kDynamic, db::lock::kOptimistic, db::location::kServer, 0, 1, 10);
    if (rs->IsEOF()) {
      rs.close();
      business_error(std::string(kNoCommunication));
    }
    rs->SetField("RITEM", pRITEM);
    rs->SetField("RTIPO", pRTIPO);
    rs->SetField("RENDERECO", pRENDERECO);
    rs->SetField("VALOR", pVALOR);
    rs->Update();
    rs.close();
    return true;
  });
}

}  // namespace nexolum
