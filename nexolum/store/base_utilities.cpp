// The value computations of Base that touch no database. They have no error handler: errors of
// the computations reach the caller unchanged.
#include "nexolum/store/base_object.h"
#include "nexolum/util/check_digits.h"
#include "nexolum/util/digest.h"
#include "nexolum/util/number_format.h"
#include "nexolum/util/padding.h"

namespace nexolum {

Variant BaseObject::fExecutarCriptografia(const std::string& sEntrada, int16_t nTipo) {
  return Variant(util::password_digest(sEntrada, nTipo));
}

bool BaseObject::fCalcularDV10_GeralArrecadacao(std::string& sCodigoBarra) {
  return util::dv10_geral_arrecadacao(sCodigoBarra);
}

bool BaseObject::fCalcularDV11_Cobranca(std::string& sCodigoBarra) { return util::dv11_cobranca(sCodigoBarra); }

bool BaseObject::fCalcularDV10_Cobranca(const std::string& sCodigoBarra) { return util::dv10_cobranca(sCodigoBarra); }

std::string BaseObject::CompleteWith(const std::string& Data, int16_t Size, int16_t Side,
                                     const std::string& Complemento) {
  return util::complete_with(Data, Size, Side, Complemento);
}

std::string BaseObject::Format_Number(const std::string& Valor, const std::string& TIPO) {
  return util::format_number(Valor, TIPO);
}

}  // namespace nexolum
