// Value functions for form input and display. None has a handler: a conversion failure reaches
// the caller as the plain conversion error.
#include "nexolum/frame/text.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
using nexolum::ByRef;

// A number text without a decimal comma: the first "." among its last three characters, from
// the last one back, becomes the decimal comma (a "." followed by one or two digits, or ending
// the text, is a decimal point; followed by three digits it groups thousands).
void mark_decimal_point(std::string& number) {
  if (number.find(',') != std::string::npos || nexolum::text::length(number) < 3) return;
  for (size_t back = 1; back <= 3; ++back) {
    char& c = number[number.size() - back];
    if (c == '.') {
      c = ',';
      return;
    }
  }
}

}  // namespace

Variant CRMObject::FormataNumero(Variant& valor) {
  // An object given (a field, a form value) is read through its default value.
  const Variant given = nexolum::resolve_default(valor);
  std::string number = "0";
  if (!given.is_null() && nexolum::is_numeric(given)) {
    number = nexolum::to_text(given);
    mark_decimal_point(number);
  }
  valor = nexolum::text::replace_all(number, ".", "");
  return nexolum::to_double(valor);
}

Variant CRMObject::FormataOid(const Variant& valor) {
  const Variant given = nexolum::resolve_default(valor);
  if (given.is_null()) return Variant::null();
  return nexolum::to_long(given);
}

std::string CRMObject::converte(std::string& valor1) {
  if (!nexolum::is_numeric(Variant(valor1))) return valor1;
  // The shared two-decimal, grouped rendering ("1.234,50"), given the number in plain form.
  valor1 = NexBase()->Format_Number(nexolum::number_to_text(nexolum::to_double(Variant(valor1))), "dbl");
  return valor1;
}

std::string CRMObject::DataAgora(bool DATAEHORA) { return NexData()->DataAgora(DATAEHORA ? nexolum::kTrue : nexolum::kFalse); }

Variant CRMObject::PrepararVariavel(const Variant& StrValue) {
  return nexolum::text::replace_all(nexolum::to_text(StrValue), "'", "''");
}

void register_values_members(CRMTable& t) {
  t.method("FormataNumero", [](CRM& c, ArgList& a) {
    ByRef<Variant> valor(a, 0, a.required(0));
    return c.FormataNumero(*valor);
  }, 1);
  t.method("FormataOid", [](CRM& c, ArgList& a) { return c.FormataOid(a.required(0)); }, 1);
  t.method("converte", [](CRM& c, ArgList& a) {
    ByRef<std::string> valor1(a, 0, a.text(0));
    return Variant(c.converte(*valor1));
  }, 1);
  // As ManipulaData.DataAgora: only true itself (-1) asks for the time; any other number, 1
  // included, gives the date alone.
  t.method("DataAgora", [](CRM& c, ArgList& a) {
    return Variant(c.DataAgora(a.true_itself_or(0, true)));
  }, 1);
  t.method("PrepararVariavel", [](CRM& c, ArgList& a) { return c.PrepararVariavel(a.required(0)); }, 1);
}

}  // namespace quorvane
