// Calls of ManipulaData members by name, with the defaults of the optional arguments. Arguments
// are converted in order, so the first unfit one is the one reported.
#include "nexolum/util/manipula_data.h"

namespace nexolum {

Variant ManipulaData::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<ManipulaData> table = [] {
    MemberTable<ManipulaData> t("Nexolum.ManipulaData.");
    t.method("DataAgora", [](ManipulaData& self, ArgList& a) {
      return Variant(self.DataAgora(a.true_itself_or(0, true) ? kTrue : kFalse));
    }, 1);
    t.method("Minuto_hora", [](ManipulaData& self, ArgList& a) {
      ByRef<int32_t> minuto(a, 0, a.long_(0));
      return Variant(self.Minuto_hora(*minuto));
    }, 1);
    t.method("PrepData", [](ManipulaData& self, ArgList& a) {
      const Date value = a.date(0);
      const bool with_time = a.boolean_or(1, true);
      return Variant(self.PrepData(value, with_time, a.boolean_or(2, false)));
    }, 3);
    t.method("PrepDataSemDia", [](ManipulaData& self, ArgList& a) {
      const int16_t month = a.integer(0);
      const int16_t year = a.integer(1);
      return Variant(self.PrepDataSemDia(month, year, a.boolean(2)));
    }, 3);
    t.method("PrepData_SQL", [](ManipulaData& self, ArgList& a) {
      const Date value = a.date(0);
      return Variant(self.PrepData_SQL(value, a.boolean_or(1, true)));
    }, 2);
    t.method("DataUniversal", [](ManipulaData& self, ArgList& a) {
      return Variant(self.DataUniversal(a.text(0)));
    }, 1);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum
