// The month calendar page generator. Pages cannot create it: they take the thread's object from
// CMain.Calendar, bind it to their page with OnStartPage (passing their scripting context), set
// ScriptName to their own address and call ShowCalendar, which writes the body of a small
// date-picker page: a navigation bar (previous month, month name and year, next month) and a
// month grid whose days call the page's script function Choose with the day's date.
//
// Nothing is handled here: an error (ShowCalendar on an unbound object raises 91) reaches the
// page unchanged, and what was already written stays in the response.
#pragma once

#include <memory>
#include <string>

#include "nexolum/frame/dispatch.h"
#include "nexolum/host/page_binding.h"

namespace nexolum {

// Members in interface order.
class Calendario : public Dispatch, public host::PageEvents {
 public:
  // The address the navigation links point to (the page's own); empty on a new object. Written
  // into the links as an unquoted attribute value, its blanks, quotes and '<', '>', '&' as
  // character references.
  virtual std::string ScriptName() = 0;
  virtual void ScriptName(const std::string& value) = 0;
  void OnStartPage(const std::shared_ptr<host::ScriptingContext>& context) override = 0;
  void OnEndPage() override = 0;
  // Writes the calendar of the date that the bound request's query string names: `date` when it
  // reads as a date; else the `month`, `day` and `year` values when together they name a date
  // (each a whole number, in that order); else today. The navigation links carry the query's
  // `campo` along, URL-encoded. Raises 91 when unbound, and 5 when the previous or next month
  // falls outside the years 100..9999 (the body tag is then already written).
  virtual void ShowCalendar() = 0;

  std::string_view class_name() const override { return "Calendario"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using CalendarioRef = std::shared_ptr<Calendario>;

// A new, unbound Calendario (the thread's one is made on first use of CMain.Calendar).
CalendarioRef make_calendario();

}  // namespace nexolum
