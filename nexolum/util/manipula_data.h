// Date and time texts in the Brazilian day/month/year form, SQL date literals, and first and
// last days of a month. Stateless; handed out by CMain.Data. No member has an error handler:
// errors reach the caller unchanged.
#pragma once

#include <memory>
#include <string>

#include "nexolum/frame/dispatch.h"

namespace nexolum {

// Members in interface order. Booleans are taken as 16-bit values because some members treat
// only -1 as true and others any non-zero value.
class ManipulaData : public Dispatch {
 public:
  // Today as "dd/mm/yyyy", followed by " HH:MM:SS" when DATAEHORA is -1 (only -1 counts).
  virtual std::string DataAgora(int16_t DATAEHORA = kTrue) = 0;
  // Minutes as "h:mm"; leaves the remaining minutes (below 60) in `Minuto`. Raises 6 beyond
  // 32767 hours.
  virtual std::string Minuto_hora(int32_t& Minuto) = 0;
  // "dd/mm/yyyy hh:mm:ss", or "dd/mm/yyyy" when DATAEHORA is 0; SplitDate re-reads the date from
  // its parts first.
  virtual std::string PrepData(Date DATAPARACONVERTER, int16_t DATAEHORA = kTrue, int16_t SplitDate = kFalse) = 0;
  // The first (MaiorDiadoMes 0) or last day of a month at midnight. Raises 1001 for a month
  // outside 1..12.
  virtual Date PrepDataSemDia(int16_t Mes, int16_t Ano, int16_t MaiorDiadoMes) = 0;
  // "{ ts 'yyyy-mm-dd hh:mm:ss' }", or "{ d 'yyyy-mm-dd' }" when DATAEHORA is 0.
  virtual std::string PrepData_SQL(Date DATAPARACONVERTER, int16_t DATAEHORA = kTrue) = 0;
  // "dd/mm/yyyy" as "yyyy-mm-dd" (not validated); empty text unless exactly 10 characters.
  virtual std::string DataUniversal(const std::string& sData) = 0;

  std::string_view class_name() const override { return "ManipulaData"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using ManipulaDataRef = std::shared_ptr<ManipulaData>;

// A new ManipulaData object.
ManipulaDataRef make_manipula_data();

}  // namespace nexolum
