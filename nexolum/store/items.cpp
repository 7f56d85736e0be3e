// Item records: creating an item row, changing it, and recording a deletion in the recycle table.
#include "nexolum/store/base_object.h"

namespace nexolum {
namespace {

// A supplied date-time value, or `now` when the argument was omitted. Converting happens here,
// before anything is written.
Date date_or(const Variant& v, Date now) { return v.is_missing() ? now : to_date(v); }

std::string decimal(int32_t n) { return std::to_string(n); }

}  // namespace

// The omitted moments and the OID are settled before the recordset opens, so a failure in working
// them out leaves no half-built row. The returned OID is the one stored, which callers then use as
// the key of their own rows.
int32_t BaseObject::cadastrar_item(int32_t pCRIADOPOR, const std::string& pNOME, int32_t pCID, int32_t pOID,
                                   int32_t pRESCOPO, const Variant& pCRIADOEM, const Variant& pATUALIZADOEM,
                                   int32_t pATUALIZADOPOR, const std::string& pOBSERVACAO,
                                   const std::string& pCODIGO, int16_t pEXCLUIDO) {
  return guarded_operation("cadastrar_item", [&] {
    // The value -1 means "same as the creator": with pCRIADOPOR 7 and pATUALIZADOPOR -1, both
    // columns get 7.
    const int32_t atualizado_por = pATUALIZADOPOR == -1 ? pCRIADOPOR : pATUALIZADOPOR;
    // One reading of the clock for both, so that omitted moments are equal.
    const Date now = date::now();
    // Both conversions come before new_oid(), so a date that cannot be converted raises before an
    // OID is taken.
    const Date criado_em = date_or(pCRIADOEM, now);
    const Date atualizado_em = date_or(pATUALIZADOEM, now);
    // Passing oid::kRoot asks for a fresh OID; another value is stored as given, and the caller
    // answers for its being unused.
    const int32_t oid = pOID == oid::kRoot ? new_oid() : pOID;

    WorkingRecordset rs(rs_);
    rs = conn()->OpenTable("item", db::cursor::kKeyset, db::lock::kOptimistic);
    rs->AddNew();
    rs->SetField("RESCOPO", pRESCOPO);
    rs->SetField("CRIADOPOR", pCRIADOPOR);
    rs->SetField("ATUALIZADOPOR", atualizado_por);
    rs->SetField("CODIGO", pCODIGO);
    rs->SetField("CRIADOEM", criado_em);
    rs->SetField("ATUALIZADOEM", atualizado_em);
    rs->SetField("OBSERVACAO", pOBSERVACAO);
    rs->SetField("NOME", pNOME);
    rs->SetField("EXCLUIDO", pEXCLUIDO);
    rs->SetField("CID", pCID);
    rs->SetField("OID", oid);
    rs->Update();
    rs.close();
    return oid;
  });
}

// Partial update: an argument left missing keeps its stored column, while ATUALIZADOPOR and
// ATUALIZADOEM are written on each call.
int32_t BaseObject::alterar_item(int32_t pOID, int32_t pATUALIZADOPOR, const Variant& pNOME,
                                 const Variant& pRESCOPO, const Variant& pATUALIZADOEM, const Variant& pOBSERVACAO,
                                 const Variant& pCODIGO) {
  return guarded_operation("alterar_item", [&] {
    std::string query = "SELECT * FROM item WHERE oid = " + decimal(pOID);
    WorkingRecordset rs(rs_);
    rs = conn()->RunSQL(query, db::cursor::kDynamic, db::lock::kOptimistic, db::location::kServer, 0, 1, 10);
    if (!pRESCOPO.is_missing()) rs->SetField("RESCOPO", to_long(pRESCOPO));
    rs->SetField("ATUALIZADOPOR", pATUALIZADOPOR);
    // Only a missing argument is skipped, so a supplied empty text replaces the stored code.
    if (!pCODIGO.is_missing()) rs->SetField("CODIGO", to_text(pCODIGO));
    rs->SetField("ATUALIZADOEM", date_or(pATUALIZADOEM, date::now()));
    if (!pOBSERVACAO.is_missing()) rs->SetField("OBSERVACAO", to_text(pOBSERVACAO));
    if (!pNOME.is_missing()) rs->SetField("NOME", to_text(pNOME));
    // The conversions above have all run by now, so an unconvertible argument raises before the
    // row is saved.
    rs->Update();
    rs.close();
    return pOID;
  });
}

// Records the deletion from the caller's arguments alone; the item table is neither read nor
// changed here.
bool BaseObject::excluir_item(const std::string& pNOME, const std::string& pCODIGO, int32_t pEXCLUIDOPOR,
                              Date pEXCLUIDOEM, int32_t pRAPLICATIVO, int32_t pCID, int32_t pOID,
                              bool pDeixarNaLixeira) {
  return guarded_operation("excluir_item", [&] {
    {
      // This inner scope ends the recordset's use before the DELETE below runs.
      WorkingRecordset rs(rs_);
      rs = conn()->OpenTable("EXCLUIDO", db::cursor::kKeyset, db::lock::kOptimistic);
      rs->AddNew();
      rs->SetField("NOME", pNOME);
      rs->SetField("CODIGO", pCODIGO);
      rs->SetField("EXCLUIDOPOR", pEXCLUIDOPOR);
      rs->SetField("EXCLUIDOEM", pEXCLUIDOEM);
      rs->SetField("RAPLICATIVO", pRAPLICATIVO);
      rs->SetField("CID", pCID);
      rs->SetField("OID", pOID);
      rs->Update();
      rs.close();
    }
    // The row is inserted whatever the flag says and removed again when it is false. The match is
    // on oid alone, so other rows of excluido with that OID go too.
    if (!pDeixarNaLixeira) conex().Execute("DELETE FROM excluido WHERE oid = " + decimal(pOID), nullptr, -1);
    return true;
  });
}

}  // namespace nexolum
