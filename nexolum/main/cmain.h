// The shared library's facade, created by pages as "Nexolum.CMain". It hands out the thread's
// Conn, Base, ManipulaData, Menus and Calendario objects (the same ones to every CMain on the
// thread). When the last reference to a CMain goes, the thread's host objects are released and
// both connections of the thread's Conn are closed; the objects themselves stay.
#pragma once

#include <memory>
#include <string>

#include "nexolum/data/conn.h"
#include "nexolum/store/base.h"
#include "nexolum/util/manipula_data.h"
#include "nexolum/web/calendario.h"
#include "nexolum/web/menus.h"

namespace nexolum {

// Members in interface order.
class CMain : public Dispatch {
 public:
  virtual void IsWeb(bool value) = 0;
  virtual bool IsWeb() = 0;
  virtual MenusRef Menu() = 0;
  virtual CalendarioRef Calendar() = 0;
  virtual ManipulaDataRef Data() = 0;
  virtual BaseRef CBase() = 0;
  virtual ConnRef CConn() = 0;
  // A number written with a decimal point, read independently of regional settings.
  virtual double myCDbl(const std::string& sValor) = 0;

  std::string_view class_name() const override { return "CMain"; }
  Variant invoke(std::string_view member, CallKind kind, Args& args) override;
};

using CMainRef = std::shared_ptr<CMain>;

// A new CMain on the calling thread (what creating "Nexolum.CMain" does).
CMainRef make_cmain();

}  // namespace nexolum
