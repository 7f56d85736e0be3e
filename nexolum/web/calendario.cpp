/*
 * Serves the calendar page: it binds to a page, works out the shown date from the query string and
 * writes the markup pieces to the response in their fixed order. A call by name goes through a
 * member table to the same virtual methods that C++ callers use. OnStartPage must come before
 * ShowCalendar, which takes both its request and its response from that binding.
 */
#include "nexolum/web/calendario.h"

#include "nexolum/web/calendar_layout.h"

namespace nexolum {
namespace {

class CalendarioObject final : public Calendario {
 public:
  std::string ScriptName() override { return script_name_; }
  void ScriptName(const std::string& value) override { script_name_ = value; }
  void OnStartPage(const std::shared_ptr<host::ScriptingContext>& context) override { page_.bind(context); }
  // Only the page binding is dropped. The script name stays, so the next page bound to this object
  // links to the old address until it sets its own.
  void OnEndPage() override { page_.release(); }

  void ShowCalendar() override {
    // Request and response are both fetched before the first Write, so an unbound object fails
    // with nothing written.
    host::Request& request = page_.request();
    host::Response& response = page_.response();
    const calendar::ShownMonth shown = calendar::shown_month(calendar::shown_date(
        query(request, "date"), query(request, "month"), query(request, "day"), query(request, "year")));
    response.Write(calendar::body_tag());
    response.Write(calendar::navigation_bar(shown, script_name_, query(request, "campo")));
    response.Write("<br>");
    response.Write(calendar::grid_head());
    response.Write(calendar::grid_rows(shown));
    response.Write(calendar::body_end());
  }

 private:
  static std::string query(host::Request& request, std::string_view name) { return to_text(request.QueryString(name)); }

  std::string script_name_;
  host::PageBinding page_;
};

}  // namespace

CalendarioRef make_calendario() { return std::make_shared<CalendarioObject>(); }

Variant Calendario::invoke(std::string_view member, CallKind kind, Args& args) {
  // Built once, on the first call by name, and shared by all objects; the handlers therefore get
  // the object as `self` and capture nothing.
  static const MemberTable<Calendario> table = [] {
    MemberTable<Calendario> t("Nexolum.Calendario.");
    t.get("ScriptName", [](Calendario& self, ArgList&) { return Variant(self.ScriptName()); });
    t.let("ScriptName", [](Calendario& self, ArgList& a) {
      self.ScriptName(to_text(a.value()));
      return Variant();
    });
    host::add_page_events(t);
    t.method("ShowCalendar", [](Calendario& self, ArgList&) {
      self.ShowCalendar();
      return Variant();
    }, 0);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum
