/*
 * Turns six form values into one address by separate conversions in sequence, the city to a number
 * and the rest to text; a conversion that raises leaves the caller no partial address.
 */
#include "quorvane/crm/form_address.h"

#include "nexolum/frame/convert.h"

namespace quorvane {

FormAddress form_address(const nexolum::Variant& cidade, const nexolum::Variant& cep, const nexolum::Variant& bairro,
                         const nexolum::Variant& complemento, const nexolum::Variant& numero,
                         const nexolum::Variant& rua) {
  FormAddress a;
  // The struct gives this number no initial value, so it is indeterminate until assigned here.
  a.cidade = nexolum::to_long(cidade);
  a.cep = nexolum::to_text(cep);
  a.bairro = nexolum::to_text(bairro);
  a.complemento = nexolum::to_text(complemento);
  a.numero = nexolum::to_text(numero);
  a.rua = nexolum::to_text(rua);
  return a;
}

}  // namespace quorvane
