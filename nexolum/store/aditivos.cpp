// Additional values of items (aditivo rows, typed by their dadoadicional definition), system
// parameters stored as additional values, field labels and item names.
#include "nexolum/store/base_object.h"

namespace nexolum {
namespace {

constexpr std::string_view kNoDefinition = "Aditivo inexistente.";
constexpr std::string_view kNotFoundForChange =
    "O parêmetro CRIAR_SE_NAO_HOUVER foi configurado como FALSO e não foi encontrado o aditivo para edição.";
constexpr std::string_view kUnknownItemName = "(Indeterminado)";

// The aditivo rows of one item whose definition's type is the category of an internal name.
std::string parameter_query(int32_t item) {
  // The item is a number and is joined into the text, while the caller's internal name is bound to
  // the ? so that a quote in it stays data. Both value columns are read so that the caller can
  // pick one from the same row.
  return "SELECT SVALOR, DTVALOR FROM aditivo WHERE RITEM = " + std::to_string(item) +
         " AND RDEFINICAO IN (SELECT oid FROM dadoadicional WHERE rtipo IN"
         " (SELECT oid FROM categoria WHERE nomeinterno = ?))";
}

}  // namespace

// Types 1014, 1130 and 27460 share NVALOR. An unlisted type does not fail: it gets SVALOR, the
// same column as 1013.
std::string BaseObject::tipo_aditivo(int32_t TIPO) {
  switch (TIPO) {
    case 1013: return "SVALOR";
    case 1014: return "NVALOR";
    case 1015: return "DTVALOR";
    case 1016: return "LSVALOR";
    case 1130: return "NVALOR";
    case 27460: return "NVALOR";
    default: return "SVALOR";
  }
}

// Reads through the caller's record set and closes it, so call this before opening the rows to be
// written in `rs`.
std::string BaseObject::definition_column(WorkingRecordset& rs, int32_t RDEFINICAO) {
  std::string query = "SELECT rtipo FROM dadoadicional WHERE oid = " + std::to_string(RDEFINICAO);
  rs = conn()->RunSQL(query);
  if (rs->IsEOF()) business_error(std::string(kNoDefinition));
  std::string column = tipo_aditivo(to_long(rs->Field("rtipo")));
  rs.close();
  return column;
}

// Inserts a row on each call without looking for one that already joins this item and definition;
// alterar_aditivo does that search.
bool BaseObject::cadastrar_aditivo(int32_t RITEM, int32_t RDEFINICAO, const Variant& DADO) {
  return guarded_operation("cadastrar_aditivo", [&] {
    const int32_t oid = new_oid();
    WorkingRecordset rs(rs_);
    const std::string column = definition_column(rs, RDEFINICAO);
    rs = conn()->OpenTable("aditivo", db::cursor::kKeyset, db::lock::kOptimistic);
    rs->AddNew();
    rs->SetField("RITEM", RITEM);
    rs->SetField("RDEFINICAO", RDEFINICAO);
    rs->SetField("SVALOR", Variant::null());
    rs->SetField("NVALOR", Variant::null());
    rs->SetField("DTVALOR", Variant::null());
    rs->SetField("LSVALOR", Variant::null());
    // Must follow the four nulls above: `column` names one of them, and setting it earlier would
    // lose the value. For type 1015, DADO lands in DTVALOR and the other three stay null.
    rs->SetField(column, DADO);
    rs->SetField("OID", oid);
    rs->Update();
    rs.close();
    return true;
  });
}

bool BaseObject::alterar_aditivo(int32_t RITEM, int32_t RDEFINICAO, const Variant& DADO, bool CRIAR_SE_NAO_HOUVER) {
  return guarded_operation("alterar_aditivo", [&] {
    WorkingRecordset rs(rs_);
    const std::string column = definition_column(rs, RDEFINICAO);
    std::string query = "SELECT * FROM aditivo WHERE ritem = " + std::to_string(RITEM) +
                        " AND rdefinicao = " + std::to_string(RDEFINICAO);
    rs = conn()->RunSQL(query, db::cursor::kDynamic, db::lock::kOptimistic);
    // With no row, AddNew makes the new row the current one, so the assignments below serve both
    // the insert and the change. An OID is taken only for the insert; an existing row keeps its
    // own.
    if (rs->IsEOF()) {
      if (!CRIAR_SE_NAO_HOUVER) business_error(std::string(kNotFoundForChange));
      rs->AddNew();
      rs->SetField("oid", new_oid());
    }
    // Clearing all four columns first removes a value left in another column, for example in
    // SVALOR when the definition's type is now 1014.
    rs->SetField("LSVALOR", Variant::null());
    rs->SetField("svalor", Variant::null());
    rs->SetField("DTVALOR", Variant::null());
    rs->SetField("NVALOR", Variant::null());
    rs->SetField("ritem", RITEM);
    rs->SetField("rdefinicao", RDEFINICAO);
    rs->SetField(column, DADO);
    rs->Update();
    rs.close();
    return true;
  });
}

std::string BaseObject::fObterValorParametro(const std::string& pNOMEINTERNO, int32_t pOidItem,
                                             const std::string& pTipo) {
  return guarded_operation("fObterValorParametro", [&] {
    std::string result;
    // Only the argument is put in upper case, so the stored internal names are expected in upper
    // case too.
    const std::vector<Variant> name{Variant(text::upper(pNOMEINTERNO))};
    WorkingRecordset rs(rs_);
    std::string query = parameter_query(pOidItem);
    rs = conn()->RunSQLBound(query, name);
    // Falls back to the general item, OID 1, only when the item has no row at all. For item 50,
    // the query runs for 50 and then, if that is empty, for 1. A row found for 50 ends the search
    // even if its value is blank.
    if (rs->IsEOF()) {
      rs.close();
      query = parameter_query(oid::kGeneral);
      rs = conn()->RunSQLBound(query, name);
    }
    // Only an exact "D" selects the date column; any other pTipo reads SVALOR. With no row for
    // either item the result is an empty string.
    if (!rs->IsEOF()) result = text::trim(to_text(rs->Field(pTipo == "D" ? "DTVALOR" : "SVALOR")));
    rs.close();
    return result;
  });
}

db::RecordsetRef BaseObject::fObterRotuloCpo(int32_t RAPLICATIVO) {
  return guarded_operation("fObterRotuloCpo", [&] {
    std::string query = "SELECT controle, valor FROM rotulo WHERE raplicativo = " + std::to_string(RAPLICATIVO);
    // The record set goes to the caller still open, so it is not held in a WorkingRecordset, which
    // would close it on return.
    return conn()->RunSQL(query, db::cursor::kStatic, db::lock::kReadOnly, db::location::kServer);
  });
}

std::string BaseObject::fObterNomeItem(int32_t pOidItem) {
  return guarded_operation("fObterNomeItem", [&] {
    std::string result(kUnknownItemName);
    std::string query = "SELECT nome FROM item WHERE oid = " + std::to_string(pOidItem);
    WorkingRecordset rs(rs_);
    rs = conn()->RunSQL(query);
    // The placeholder stays only when the item has no row; a stored name is returned untrimmed,
    // even if blank.
    if (!rs->IsEOF()) result = to_text(rs->Field("nome"));
    rs.close();
    return result;
  });
}

}  // namespace nexolum
