// Date and time texts in the Brazilian day/month/year form, SQL date literals, and first and
// last days of a month. Stateless; handed out by CMain.Data. No member has an error handler:
// errors reach the caller unchanged.
#pragma once

#include <memory>
#include <string>

#include "nexolum/frame/dispatch.h"

namespace nexolum {

// Members in interface order. DataAgora takes its flag as a 16-bit value because it treats only
// -1 as true; the other members take booleans, for which any non-zero value is true. Day and month have two
// digits ("05"), years four ("0100"), times the 24-hour clock.
class ManipulaData : public Dispatch {
 public:
  // Today as "dd/mm/yyyy", followed by a blank and the current "hh:mm:ss" when DATAEHORA is -1
  // (only -1 counts: 1 gives the date alone).
  virtual std::string DataAgora(int16_t DATAEHORA = kTrue) = 0;
  // Minutes as hours and minutes: 125 gives "2:05", 0 gives "0:00"; leaves the remaining minutes
  // (below 60) in `Minuto`. A negative `Minuto` stays as it is (-5 gives "0:0-5"). Raises 6 for
  // more than 32767 hours (1966080 minutes or more), `Minuto` then already reduced by the
  // 32767 hours counted.
  virtual std::string Minuto_hora(int32_t& Minuto) = 0;
  // "dd/mm/yyyy hh:mm:ss", or "dd/mm/yyyy" when DATAEHORA is false. SplitDate first writes the
  // date as "yyyy-m-d" (with " h:m:s" when DATAEHORA) and reads that text back as a date,
  // raising 13 when it is none.
  virtual std::string PrepData(Date DATAPARACONVERTER, bool DATAEHORA = true, bool SplitDate = false) = 0;
  // The first day (MaiorDiadoMes false) or the last day (true) of a month, at midnight; the text
  // "yyyy-m-d" read as a date. Raises 1001 "O mês informado não é valido" (source
  // "Nexolum.ManipulaData") for a month outside 1..12, 13 when the year makes no date.
  virtual Date PrepDataSemDia(int16_t Mes, int16_t Ano, bool MaiorDiadoMes) = 0;
  // "{ ts 'yyyy-mm-dd hh:mm:ss' }", or "{ d 'yyyy-mm-dd' }" when DATAEHORA is false.
  virtual std::string PrepData_SQL(Date DATAPARACONVERTER, bool DATAEHORA = true) = 0;
  // "dd/mm/yyyy" as "yyyy-mm-dd": characters 7-10, 4-5 and 1-2, not validated ("31.02.2009"
  // gives "2009-02-31"); empty text unless exactly 10 characters.
  virtual std::string DataUniversal(const std::string& sData) = 0;

  std::string_view class_name() const override { return "ManipulaData"; }
  // Calls by name; `Minuto_hora` writes the remaining minutes back into its argument.
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using ManipulaDataRef = std::shared_ptr<ManipulaData>;

// A new ManipulaData object.
ManipulaDataRef make_manipula_data();

}  // namespace nexolum
