// Accounting-account lookups: the account associated with an item, the analytic account below a
// synthetic one, and an account's hierarchical number. Read only.
#include "nexolum/store/base_object.h"

namespace nexolum {

int32_t BaseObject::fBuscarContaAssociada(int32_t p_rPlanoDeContas, int32_t p_rItem, int32_t p_rFonteDoValor,
                                          int32_t p_rCategoria) {
  return guarded_operation("fBuscarContaAssociada", [&] {
    // A specific category outranks the generic 7; within a category, so does a specific source.
    std::string query = "SELECT RCONTACONTABIL FROM CONTAASSOCIADA, CONTACONTABIL_R WHERE RPLANODECONTAS = " +
                        std::to_string(p_rPlanoDeContas) + " AND RITEM = " + std::to_string(p_rItem) +
                        " AND RFONTEDOVALOR IN (7," + std::to_string(p_rFonteDoValor) +
                        ") AND RCATEGORIA  IN (7," + std::to_string(p_rCategoria) +
                        ") AND CONTACONTABIL_R.OID = RCONTACONTABIL ORDER BY RCATEGORIA DESC, RFONTEDOVALOR DESC";
    WorkingRecordset rs(rs_);
    rs = conn()->RunSQL(query);
    const int32_t conta = rs->IsEOF() ? 0 : to_long(rs->Field("RCONTACONTABIL"));
    rs.close();
    return conta;
  });
}

int32_t BaseObject::fBuscarContaAnalitica(int32_t p_OidItem, int32_t p_OidContaSintetica) {
  return guarded_operation("fBuscarContaAnalitica", [&] {
    // Analytic accounts are associated with their items in category 12493.
    std::string query =
        "SELECT CONTACONTABIL_R.OID FROM CONTAASSOCIADA_R, CONTACONTABIL_R WHERE RCONTACONTABIL = CONTACONTABIL_R.OID"
        " AND RITEM = " + std::to_string(p_OidItem) + " AND RESCOPO = " + std::to_string(p_OidContaSintetica) +
        " AND RCATEGORIA = 12493";
    WorkingRecordset rs(rs_);
    rs = conn()->RunSQL(query);
    const int32_t conta = rs->IsEOF() ? 0 : to_long(rs->Field("OID"));
    rs.close();
    return conta;
  });
}

std::string BaseObject::fObterCodContaContabil(int32_t OidContaContabil) {
  return guarded_operation("fObterCodContaContabil", [&] {
    std::string query = "SELECT hierarquianumero FROM contacontabil WHERE oid = " + std::to_string(OidContaContabil);
    WorkingRecordset rs(rs_);
    rs = conn()->RunSQL(query);
    std::string codigo = rs->IsEOF() ? std::string() : text::trim(to_text(rs->Field("hierarquianumero")));
    rs.close();
    return codigo;
  });
}

}  // namespace nexolum
