// The postal address as the company and seller forms send it: Variants that become the typed
// arguments of Base.cadastrar_endereco and Base.alterar_endereco.
#pragma once

#include <cstdint>
#include <string>

#include "nexolum/frame/variant.h"

namespace quorvane {

struct FormAddress {
  int32_t cidade;  // the OID of a city
  std::string cep, bairro, complemento, numero, rua;
};

// The form's values converted one by one in this order (city, postal code, district, complement,
// number, street); raises the conversion error of the first that does not convert (13, 6, 94).
FormAddress form_address(const nexolum::Variant& cidade, const nexolum::Variant& cep, const nexolum::Variant& bairro,
                         const nexolum::Variant& complemento, const nexolum::Variant& numero,
                         const nexolum::Variant& rua);

}  // namespace quorvane
