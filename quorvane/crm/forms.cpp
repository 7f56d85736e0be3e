// Additional-data forms: the field of one definition written into the page (a free input or a
// selection list filled by the definition's object list), and the table of the fields of a kind
// of item with their hidden count. The pages post the fields back by these names and call the
// script functions named in the event attributes, so every character below is part of the page.
//
// Texts from the database and from the caller (labels, choices, the value in the input) are
// written HTML-escaped; a text without '&', '<', '>' or quotes comes out as it is. ConcatHtml is
// markup that the page adds to the input on purpose and goes in unchanged.
#include "nexolum/frame/text.h"
#include "nexolum/web/markup_escape.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/forms_fields.h"
#include "quorvane/crm/members.h"
#include "quorvane/frame/oid_list.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
using nexolum::markup::html_text;
using forms::joined_text;

// Defaults of the optional arguments.
constexpr bool kEscreverLinhaTab = true;
constexpr std::string_view kExcept = "-1000";
constexpr bool kCriarSeNaoHouver = true;

// The pieces of a field, in writing order.
namespace piece {
constexpr std::string_view kRowStart = "<tr>\r\n";
constexpr std::string_view kInputCellStart = "<td align=left><input type=text size=20 name=\"ADITIVO_VALOR";
constexpr std::string_view kNumberEnd = " onblur=\"ChecaNumero(this)\">";
constexpr std::string_view kDateEnd = " onkeyup=\"Data_Tecla_Pressionada(this)\" onblur=\"Data_Perdeu_foco(this,false)\">";
constexpr std::string_view kBirthDateEnd =
    " onblur='vbscript: if not IsBirthDate(window.event.srcElement.value) then : alert(\"Data inválida!\") : "
    "window.event.srcElement.value = \"\" : end if'>";
constexpr std::string_view kPlainEnd = ">";
constexpr std::string_view kCellEnd = "</td>\r\n";
constexpr std::string_view kListCellStart = "<td align=left>\r\n";
constexpr std::string_view kSelected = " selected";
constexpr std::string_view kSelectEnd = "</select>";
constexpr std::string_view kRowEnd = "</tr>\r\n";
constexpr std::string_view kTableStart = "<table cellpadding=0 border=0 cellspacing=0>";
constexpr std::string_view kTableEnd = "</table>\r\n";
}  // namespace piece

std::string concat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

// The label cell: the label, then the hidden definition id of field n ("<b>" stays open).
std::string label_cell(const Variant& label, const std::string& n, const Variant& oid) {
  return concat({"<td><b>", html_text(joined_text(label)), "<input type = \"hidden\" name=\"ADITIVO_DEFINICAO", n,
                  "\" value = \"", html_text(joined_text(oid)), "\"></td>\r\n"});
}

// The end of a free input's tag for the value column of its type: a number check for numbers
// and list choices, the date keys for dates (the birth-date check for the birth date).
std::string_view input_end(const std::string& column, int32_t definition) {
  if (column == "NVALOR" || column == "LSVALOR") return piece::kNumberEnd;
  if (column == "DTVALOR") return definition == forms::kBirthDate ? piece::kBirthDateEnd : piece::kDateEnd;
  return piece::kPlainEnd;
}

// An object list's query with its "INTO" clause dropped: the text before "INTO", then the text
// from the character before "FROM" to the end. Raises 5 when "FROM" is missing or opens the text.
std::string without_into(const std::string& query) {
  const size_t into = nexolum::text::find(query, "INTO");
  if (into == 0) return query;
  const size_t from = nexolum::text::find(query, "FROM");
  if (from < 2) nexolum::raise_runtime(nexolum::err::kInvalidCall, "Quorvane");
  return nexolum::text::left(query, into - 1) + nexolum::text::mid(query, from - 1);
}

}  // namespace

void CRMObject::Aditivo_Escrever(int32_t DadoAdicional, int32_t Contador, bool EscreverLinhaTab,
                                 const std::string& ValorSelecionado, const std::string& ConcatHtml) {
  operation("Aditivo_Escrever", [&] {
    nexolum::host::Response& response = module().host().response();
    WorkingSet rs(rs_);
    WorkingSet rs2(rs2_);
    std::string query = "select valor,rlista,rtipo,oid from dadoadicional where oid=" + std::to_string(DadoAdicional);
    rs = NexConn()->RunSQL(query);
    const std::string n = std::to_string(Contador);
    if (EscreverLinhaTab) {
      response.Write(piece::kRowStart);
      response.Write(label_cell(rs->Field("valor"), n, rs->Field("oid")));
    }
    const int32_t list = nexolum::to_long(rs->Field("rlista"));
    if (list == forms::kFreeInput) {
      response.Write(concat({piece::kInputCellStart, n, "\" ", ConcatHtml}));
      response.Write(concat({" value=\"", html_text(ValorSelecionado), "\""}));
      const std::string column = NexBase()->tipo_aditivo(nexolum::to_long(rs->Field("rtipo")));
      response.Write(input_end(column, DadoAdicional));
      response.Write(piece::kCellEnd);
    } else {
      query = "select especificacao from listadeobjetos where oid=" + std::to_string(list);
      rs2 = NexConn()->RunSQL(query);
      // The object list's query is the administrator's own SQL: it is run as stored.
      query = without_into(nexolum::to_text(rs2->Field("especificacao")));
      rs2 = NexConn()->RunSQL(query);
      if (EscreverLinhaTab) response.Write(piece::kListCellStart);
      response.Write(concat({"<select size=1 name=ADITIVO_VALOR", n, "  ", ConcatHtml, ">\r\n"}));
      const std::string selected = nexolum::text::trim(ValorSelecionado);
      for (; !rs2->IsEOF(); rs2->MoveNext()) {
        const Variant oid = rs2->Field("oid");
        response.Write(concat({"<option value=\"", html_text(joined_text(oid)), "\""}));
        if (!oid.is_null() && nexolum::text::trim(nexolum::to_text(oid)) == selected) response.Write(piece::kSelected);
        response.Write(concat({">", html_text(joined_text(rs2->Field("nome"))), "</option>\r\n"}));
      }
      rs2.close();
      response.Write(piece::kSelectEnd);
      if (EscreverLinhaTab) response.Write(piece::kCellEnd);
    }
    if (EscreverLinhaTab) response.Write(piece::kRowEnd);
  });
}

void CRMObject::Aditivo_Escrever_Item(const Variant& RITEM, int32_t Visivel, int32_t AlterarItem,
                                      const std::string& ConcatHtml, const std::string& Except) {
  operation("Aditivo_Escrever_Item", [&] {
    nexolum::host::Response& response = module().host().response();
    std::string query = "select oid from dadoadicional where oid not in (" + checked_filled_oid_list(Except) +
                        ") and ritem in (" + checked_filled_oid_list(nexolum::to_text(RITEM)) +
                        ") and visivel = " + std::to_string(Visivel);
    WorkingSet definitions;
    definitions = NexConn()->RunSQL(query);
    response.Write(piece::kTableStart);
    int32_t count = 0;
    for (; !definitions->IsEOF(); definitions->MoveNext()) {
      const int32_t oid = nexolum::to_long(definitions->Field("oid"));
      const std::string value = AlterarItem != 0 ? Aditivo_Ver(AlterarItem, oid) : std::string();
      if (count == INT32_MAX) nexolum::raise_runtime(nexolum::err::kOverflow, "Quorvane");
      ++count;
      Aditivo_Escrever(oid, count, true, value, ConcatHtml);
    }
    definitions.close();
    response.Write(piece::kTableEnd);
    response.Write("<input type=hidden name=\"ADITIVO_TOTAL\" value=" + std::to_string(count) + ">\r\n");
  });
}

void register_forms_members(CRMTable& t) {
  t.method("Aditivo_Escrever", [](CRM& c, ArgList& a) {
    c.Aditivo_Escrever(a.long_(0), a.long_(1), a.boolean_or(2, kEscreverLinhaTab), a.text_or(3, ""),
                       a.text_or(4, ""));
    return Variant();
  }, 5);
  t.method("Aditivo_Escrever_Item", [](CRM& c, ArgList& a) {
    c.Aditivo_Escrever_Item(nexolum::resolve_default(a.required(0)), a.long_(1), a.long_or(2, 0), a.text_or(3, ""),
                            a.text_or(4, kExcept));
    return Variant();
  }, 5);
  t.method("Aditivo_Ver", [](CRM& c, ArgList& a) { return Variant(c.Aditivo_Ver(a.long_(0), a.long_(1))); }, 2);
  t.method("Alterar_Aditivo", [](CRM& c, ArgList& a) {
    return Variant(c.Alterar_Aditivo(nexolum::resolve_default(a.required(0)), nexolum::resolve_default(a.required(1)),
                                     nexolum::resolve_default(a.required(2)), a.boolean_or(3, kCriarSeNaoHouver)));
  }, 4);
}

}  // namespace quorvane
