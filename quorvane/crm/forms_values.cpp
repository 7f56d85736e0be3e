// Additional-data forms: the stored value of one definition for one item, read as text for the
// form, and a posted value saved. A definition that no longer exists and a creation that the
// caller refused come back as message texts; every other failure is raised.
#include "nexolum/frame/text.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/forms_fields.h"

namespace quorvane {
namespace {

constexpr std::string_view kCreationRefused =
    "A propriedade que define se cria o aditivo se não houver, foi configurada como falsa e não havia este aditivo "
    "cadastrado para o Item.";
constexpr std::string_view kBirthDateColumn = "svalor";
constexpr std::string_view kNumberColumn = "NVALOR";

std::string missing_definition(std::string_view definition) {
  return "ERRO : O Aditivo de oid " + std::string(definition) + " não existe mais";
}

std::string rtipo_query(int32_t definition) {
  return "select rtipo from dadoadicional where oid=" + std::to_string(definition);
}

// The value column of a definition whose rtipo is on the current row of `rs`: svalor for the
// birth date, else the column of its type.
std::string value_column(nexolum::Base& base, bool birth_date, WorkingSet& rs) {
  if (birth_date) return std::string(kBirthDateColumn);
  return base.tipo_aditivo(nexolum::to_long(rs->Field("rtipo")));
}

}  // namespace

std::string CRMObject::Aditivo_Ver(int32_t RELACIONADO, int32_t Definicao) {
  return operation("Aditivo_Ver", [&]() -> std::string {
    WorkingSet rs(rs_);
    std::string query = rtipo_query(Definicao);
    rs = NexConn()->RunSQL(query);
    if (rs->IsEOF()) return missing_definition(std::to_string(Definicao));
    const std::string column = value_column(*NexBase(), Definicao == forms::kBirthDate, rs);
    query = "select " + column + " from aditivo where " + column + " is not null and ritem=" +
            std::to_string(RELACIONADO) + " and rdefinicao=" + std::to_string(Definicao);
    rs = NexConn()->RunSQL(query);
    if (rs->IsEOF()) return std::string();
    return nexolum::to_text(rs->Field(column));
  });
}

std::string CRMObject::Alterar_Aditivo(const Variant& RELACIONADO, const Variant& Definicao, const Variant& valor,
                                       bool CRIAR_SE_NAO_HOUVER) {
  return operation("Alterar_Aditivo", [&]() -> std::string {
    WorkingSet rs(rs_);
    const int32_t definition = nexolum::to_long(Definicao);
    std::string query = rtipo_query(definition);
    rs = NexConn()->RunSQL(query);
    if (rs->IsEOF()) return missing_definition(nexolum::to_text(Definicao));
    const bool birth_date = nexolum::text::trim(nexolum::to_text(Definicao)) == std::to_string(forms::kBirthDate);
    const std::string column = value_column(*NexBase(), birth_date, rs);
    // A number value is the OID of an item whose name is kept beside it, for display.
    const bool number = nexolum::text::upper(nexolum::text::trim(column)) == kNumberColumn;
    std::string display_name;
    if (number) {
      query = "select nome from item where oid = ?";
      rs = NexConn()->RunSQLBound(query, {Variant(nexolum::to_double(valor))});
      if (!rs->IsEOF()) display_name = forms::joined_text(rs->Field("nome"));
    }
    query = "select * from aditivo where ritem = ? and rdefinicao = ?";
    rs = NexConn()->RunSQLBound(query, {Variant(nexolum::to_long(RELACIONADO)), Variant(definition)},
                                nexolum::db::cursor::kDynamic, nexolum::db::lock::kOptimistic);
    if (rs->IsEOF()) {
      if (!CRIAR_SE_NAO_HOUVER) return std::string(kCreationRefused);
      rs->AddNew();
      rs->SetField("oid", Variant(NexBase()->Gerar_Oid()));
    }
    for (const char* cleared : {"LSVALOR", "svalor", "DTVALOR", "NVALOR"}) {
      rs->SetField(cleared, Variant::null());
    }
    rs->SetField("ritem", RELACIONADO);
    rs->SetField("rdefinicao", Definicao);
    rs->SetField(column, valor);
    if (number) rs->SetField("svalor", Variant(display_name));
    rs->Update();
    rs.close();
    return std::string("0");
  });
}

}  // namespace quorvane
