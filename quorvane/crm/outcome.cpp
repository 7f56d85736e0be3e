// Deal outcome: closing, losing and reopening deals, and the status texts of deal lists.
//
// The outcome lives in the deal's crm_pos_negocio row: open (Fechamento Null), closed (a date,
// rMotivo Null), lost (a date and a reason). The operations do not check the state they start
// from. ValorFechamento is written by no operation here; Diadecorrido (and the closed-deal
// filter of the visibility lists) read a deal as closed when it is not Null, Negocio_Status and
// Fechamento_Previsto decide by the date and the reason alone.
#include "nexolum/frame/date.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/deal_rows.h"
#include "quorvane/crm/members.h"

namespace quorvane {
namespace {

using nexolum::ArgList;

constexpr std::string_view kAberto = "Aberto";
constexpr std::string_view kFechado = "Fechado";
constexpr std::string_view kPerdido = "Perdido";
constexpr std::string_view kInexistente = "NEGÓCIO INEXISTENTE";
constexpr std::string_view kSemData = "REGISTRO SEM DATA";
constexpr std::string_view kDateNull = "Erro, Data de Fechamento nula do Negócio de oid=";
constexpr std::string_view kDateInvalid = "Erro, Data de Fechamento não é Data do Negócio de oid '";

// Whole calendar days from `from` to `to`, the time of day ignored.
int64_t calendar_days(nexolum::Date from, nexolum::Date to) {
  auto day = [](nexolum::Date d) {
    const nexolum::DateParts p = nexolum::date::to_parts(d);
    return nexolum::date::from_parts({p.year, p.month, p.day, 0, 0, 0})->serial;
  };
  return static_cast<int64_t>(day(to) - day(from));
}

// The days from the creation moment `criadoem` to `to`, in decimal.
std::string days_since(const Variant& criadoem, nexolum::Date to) {
  return std::to_string(calendar_days(nexolum::to_date(criadoem), to));
}

// Writes `columns` (name and value pairs) into the deal's row and saves it.
template <class... Columns>
void save_deal(WorkingSet& rs, nexolum::Conn& conn, int32_t oid, const Columns&... columns) {
  rs = deal::row_for_update(conn, oid);
  (rs->SetField(columns.first, columns.second), ...);
  rs->Update();
  rs.close();
}

}  // namespace

Variant CRMObject::Fechar_Negocio(const Variant& DATAFECHAMENTO, const Variant& oidNegocio) {
  return operation("Fechar_Negocio", [&] {
    WorkingSet rs;
    save_deal(rs, *NexConn(), deal::oid_of(oidNegocio), std::pair("Fechamento", DATAFECHAMENTO));
    return Variant("0");
  });
}

// Works in rs2, which it leaves as nothing. The record set rs2 held before (a page's Executar2)
// is let go, not closed: the page may still be reading it. The deal row is saved before the
// notes: a failure on the notes leaves the deal lost with its old notes.
Variant CRMObject::Perder_Negocio(const Variant& DATAFECHAMENTO, int32_t RMOTIVO, const Variant& Observacao,
                                  int32_t oidNegocio) {
  return operation("Perder_Negocio", [&] {
    rs2_.reset();
    WorkingSet rs(rs2_);
    save_deal(rs, *NexConn(), oidNegocio, std::pair("fechamento", DATAFECHAMENTO),
              std::pair("rMotivo", Variant(RMOTIVO)));
    rs = deal::notes_for_update(*NexConn(), oidNegocio);
    rs->SetField("observacao", Observacao);
    rs->Update();
    rs.close();
    return Variant("0");
  });
}

// Works in rs2, which keeps the closed record set, and also what it held when the operation
// fails: the record set of a page's Executar2 when the deal's row cannot be read, else the
// deal's row. The record set it replaces is let go, not closed: the page may still be reading
// it. ValorFechamento and the notes stay as they are.
Variant CRMObject::Estornar_Negocio(const Variant& oidNegocio) {
  return operation("Estornar_Negocio", [&] {
    const int32_t oid = deal::oid_of(oidNegocio);
    rs2_ = deal::row_for_update(*NexConn(), oid);
    rs2_->SetField("Fechamento", Variant::null());
    rs2_->SetField("rMotivo", Variant::null());
    rs2_->Update();
    rs2_->Close();
    return Variant("0");
  });
}

std::string CRMObject::Negocio_Status(int32_t oidNegocio) {
  return operation("Negocio_Status", [&] {
    std::string query = "SELECT Fechamento, rmotivo FROM crm_pos_negocio WHERE oid = " + std::to_string(oidNegocio);
    WorkingSet rs;
    rs = NexConn()->RunSQL(query);
    std::string_view status = kInexistente;
    if (!rs->IsEOF()) {
      status = rs->Field("Fechamento").is_null() ? kAberto : !rs->Field("rmotivo").is_null() ? kPerdido : kFechado;
    }
    rs.close();
    return std::string(status);
  });
}

// From the values of a deal-list row (or its fields), without reading the database.
Variant CRMObject::Fechamento_Previsto(const Variant& DATAFECHAMENTO, const Variant& DATAPROVAVEL,
                                       const Variant& RMOTIVO) {
  return operation("Fechamento_Previsto", [&] {
    // Pages pass the fields of their deal list: their values are what counts.
    const Variant provavel = nexolum::resolve_default(DATAPROVAVEL);
    if (nexolum::resolve_default(DATAFECHAMENTO).is_null()) {
      if (provavel.is_null()) return Variant(kSemData);
      return Variant(NexData()->PrepData(nexolum::to_date(provavel), nexolum::kFalse, nexolum::kFalse));
    }
    return Variant(nexolum::resolve_default(RMOTIVO).is_null() ? kFechado : kPerdido);
  });
}

std::string CRMObject::Diadecorrido(const Variant& oidNegocio) {
  return operation("Diadecorrido", [&] {
    std::string query =
        "SELECT n.Fechamento, n.ValorFechamento, n.rmotivo, i.criadoem FROM crm_pos_negocio n, item i"
        " WHERE i.oid = n.oid AND n.oid = " + std::to_string(deal::oid_of(oidNegocio));
    WorkingSet rs;
    rs = NexConn()->RunSQL(query);
    const Variant fechamento = rs->Field("Fechamento");

    std::string check;
    if (fechamento.is_null()) {
      check = std::string(kDateNull) + nexolum::to_text(oidNegocio) + "'";
    } else if (!nexolum::is_date(fechamento)) {
      check = std::string(kDateInvalid) + nexolum::to_text(oidNegocio) + "'";
    }

    std::string text;
    const bool closed = !rs->Field("ValorFechamento").is_null();
    if (closed || !rs->Field("rmotivo").is_null()) {
      if (!check.empty()) return check;
      text = (closed ? "Fechado em " : "Perdido em ") + days_since(rs->Field("criadoem"), nexolum::to_date(fechamento));
    } else {
      text = days_since(rs->Field("criadoem"), nexolum::date::today());
    }
    rs.close();
    return text + " Dias";
  });
}

void register_outcome_members(CRMTable& t) {
  t.method("Fechar_Negocio", [](CRM& c, ArgList& a) { return c.Fechar_Negocio(a.required(0), a.required(1)); }, 2);
  t.method("Perder_Negocio", [](CRM& c, ArgList& a) {
    return c.Perder_Negocio(a.required(0), a.long_(1), a.required(2), a.long_(3));
  }, 4);
  t.method("Estornar_Negocio", [](CRM& c, ArgList& a) { return c.Estornar_Negocio(a.required(0)); }, 1);
  t.method("Negocio_Status", [](CRM& c, ArgList& a) { return Variant(c.Negocio_Status(a.long_(0))); }, 1);
  t.method("Fechamento_Previsto", [](CRM& c, ArgList& a) {
    return c.Fechamento_Previsto(a.required(0), a.required(1), a.required(2));
  }, 3);
  t.method("Diadecorrido", [](CRM& c, ArgList& a) { return Variant(c.Diadecorrido(a.required(0))); }, 1);
}

}  // namespace quorvane
