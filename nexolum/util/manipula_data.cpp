#include "nexolum/util/manipula_data.h"

#include "nexolum/frame/convert.h"
#include "nexolum/frame/date.h"
#include "nexolum/frame/error.h"
#include "nexolum/frame/text.h"

namespace nexolum {
namespace {

constexpr std::string_view kSource = "Nexolum.ManipulaData";
constexpr std::string_view kInvalidMonth = "O mês informado não é valido";

// Year, "-", month, "-", day in decimal without leading zeros: the text that the regional date
// reading takes year first.
std::string year_month_day_text(int year, int month, int day) {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

// A date text read as a date; raises 13 when it is not one.
Date read_date(const std::string& s) { return to_date(Variant(s)); }

class ManipulaDataObject final : public ManipulaData {
 public:
  std::string DataAgora(int16_t DATAEHORA) override {
    std::string out = date::to_display(date::today(), false);
    if (DATAEHORA == kTrue) {
      out.push_back(' ');
      out += date::time_text(date::now());
    }
    return out;
  }

  std::string Minuto_hora(int32_t& Minuto) override {
    // The hours count in 16 bits: counting hour by hour, the 32768th hour overflows with the
    // minutes of the 32767 counted ones already taken off.
    constexpr int32_t kMaxHours = 32767;
    int32_t h = 0;
    if (Minuto >= 60) {
      const int32_t hours = Minuto / 60;
      if (hours > kMaxHours) {
        Minuto -= kMaxHours * 60;
        raise_runtime(err::kOverflow);
      }
      h = hours;
      Minuto -= hours * 60;
    }
    return std::to_string(h) + (Minuto < 10 ? ":0" : ":") + std::to_string(Minuto);
  }

  std::string PrepData(Date DATAPARACONVERTER, bool DATAEHORA, bool SplitDate) override {
    const bool with_time = DATAEHORA;
    Date d = DATAPARACONVERTER;
    if (SplitDate) {
      const DateParts p = date::to_parts(d);
      std::string parts = year_month_day_text(p.year, p.month, p.day);
      if (with_time) {
        parts.append(" ").append(std::to_string(p.hour)).append(":").append(std::to_string(p.minute));
        parts.append(":").append(std::to_string(p.second));
      }
      d = read_date(parts);
    }
    return date::to_display(d, with_time);
  }

  Date PrepDataSemDia(int16_t Mes, int16_t Ano, bool MaiorDiadoMes) override {
    if (Mes < 1 || Mes > 12) RaiseError(err::kBusinessRule, std::string(kSource), std::string(kInvalidMonth));
    int day = 1;
    if (MaiorDiadoMes) {
      // The last day is the first of 31, 30, 29, ... that makes a date; should none down to 2 do,
      // day 1 is read below and fails there when it is no date either.
      day = 31;
      while (day > 1 && !date::parse(year_month_day_text(Ano, Mes, day))) --day;
    }
    return read_date(year_month_day_text(Ano, Mes, day));
  }

  std::string PrepData_SQL(Date DATAPARACONVERTER, bool DATAEHORA) override {
    const std::string iso = date::to_iso(DATAPARACONVERTER);  // "yyyy-mm-dd hh:mm:ss"
    std::string literal = DATAEHORA ? "{ ts '" : "{ d '";
    literal.append(iso, 0, DATAEHORA ? iso.size() : 10).append("' }");
    return literal;
  }

  std::string DataUniversal(const std::string& sData) override {
    if (text::length(sData) != 10) return {};
    return text::mid(sData, 7, 4) + "-" + text::mid(sData, 4, 2) + "-" + text::mid(sData, 1, 2);
  }
};

}  // namespace

ManipulaDataRef make_manipula_data() { return std::make_shared<ManipulaDataObject>(); }

}  // namespace nexolum
