// Usage sessions: a usage session per workstation log-in (sessaodeuso) and the application
// sessions that tie it to an application, a user and a workstation (sessaoaplicativo).
#include "nexolum/store/base_object.h"

namespace nexolum {
namespace {

constexpr int16_t kOpen = 1;

// The usage sessions that another application keeps open at the workstation (bound as the one
// parameter) and that have no open application session of `aplicativo` there. Usage sessions
// up to the root OID 7 are never reused.
std::string reusable_session_query(int32_t aplicativo) {
  const std::string app = std::to_string(aplicativo);
  return "SELECT sessaodeuso.OID FROM sessaodeuso, sessaoaplicativo"
         " WHERE sessaodeuso.OID > 7 AND sessaodeuso.SITUACAO = 1 AND sessaodeuso.TERMINO IS NULL"
         " AND sessaoaplicativo.RSESSAODEUSO = sessaodeuso.OID AND sessaoaplicativo.ESTACAO = ?"
         " AND sessaoaplicativo.RAPLICATIVO <> " + app +
         " AND NOT EXISTS (SELECT 1 FROM sessaoaplicativo aberta WHERE aberta.RSESSAODEUSO = sessaodeuso.OID"
         " AND aberta.ESTACAO = sessaoaplicativo.ESTACAO AND aberta.RAPLICATIVO = " + app +
         " AND aberta.TERMINO IS NULL)";
}

}  // namespace

int32_t BaseObject::Iniciar_Sessao_Uso(int32_t rUsuario, const std::string& Estacao, int32_t OidAplicativo) {
  return guarded_operation("Iniciar_Sessao_Uso", [&] {
    WorkingRecordset rs(rs_);
    std::string query = reusable_session_query(OidAplicativo);
    rs = conn()->RunSQLBound(query, {Variant(Estacao)});
    if (!rs->IsEOF()) {
      const int32_t reused = to_long(rs->Field("OID"));
      rs.close();
      return reused;
    }
    rs.close();

    const int32_t sessao = new_oid();
    rs = conn()->OpenTable("sessaodeuso", db::cursor::kDynamic, db::lock::kOptimistic);
    rs->AddNew();
    rs->SetField("TERMINO", Variant::null());
    rs->SetField("INICIO", date::now());
    rs->SetField("SITUACAO", kOpen);
    rs->SetField("OID", sessao);
    rs->Update();
    rs.close();

    const int32_t aplicativo = new_oid();
    rs = conn()->OpenTable("sessaoaplicativo", db::cursor::kDynamic, db::lock::kOptimistic);
    rs->AddNew();
    rs->SetField("RSESSAODEUSO", sessao);
    rs->SetField("rAplicativo", OidAplicativo);
    rs->SetField("RUSUARIO", rUsuario);
    rs->SetField("ESTACAO", Estacao);
    rs->SetField("INICIO", date::now());
    rs->SetField("TERMINO", Variant::null());
    rs->SetField("OID", aplicativo);
    rs->Update();
    rs.close();
    return aplicativo;
  });
}

bool BaseObject::Finalizar_Sessao_Uso(int32_t OIDSessaoApp, int16_t Motivo) {
  return guarded_operation("Finalizar_Sessao_Uso", [&] {
    WorkingRecordset rs(rs_);
    std::string query = "SELECT * FROM sessaoaplicativo WHERE OID = " + std::to_string(OIDSessaoApp) +
                        " AND TERMINO IS NULL";
    rs = conn()->RunSQL(query, db::cursor::kDynamic, db::lock::kOptimistic, db::location::kServer);
    if (rs->IsEOF()) {
      rs.close();
      return true;
    }
    rs->SetField("TERMINO", date::now());
    rs->Update();
    const int32_t sessao = to_long(rs->Field("RSESSAODEUSO"));
    rs.close();

    // The usage session closes with its application session, whatever others it still has.
    query = "SELECT * FROM sessaodeuso WHERE oid = " + std::to_string(sessao) + " AND TERMINO IS NULL";
    rs = conn()->RunSQL(query, db::cursor::kDynamic, db::lock::kOptimistic, db::location::kServer);
    if (!rs->IsEOF()) {
      rs->SetField("TERMINO", date::now());
      rs->SetField("SITUACAO", Motivo);
      rs->Update();
    }
    rs.close();
    return true;
  });
}

}  // namespace nexolum
