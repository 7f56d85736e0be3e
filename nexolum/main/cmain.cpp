/*
 * Implements the facade as a thin layer over the module of the thread that creates it. The getters
 * pass on the module's objects, and the destructor cleans up what the module holds for the
 * request. Calls by name go through CMain::invoke to the same virtual methods that C++ callers
 * use.
 */
#include "nexolum/main/cmain.h"

#include "nexolum/frame/factory.h"
#include "nexolum/main/module.h"
#include "nexolum/util/number_format.h"

namespace nexolum {
namespace {

class CMainObject final : public CMain {
 public:
  // The module is looked up once, here, and kept, so the destructor cleans up the same module that
  // the getters used.
  CMainObject() : module_(Module::current()) {}

  ~CMainObject() override {
    // The end of a CMain: release the request's host objects, close the thread's connections.
    try {
      // This affects the whole module: if two CMains share a thread, the end of the first also
      // empties the host slots and closes the connections for the second. Host objects go first,
      // so they are released even if closing a connection throws.
      module_->host().ReleaseHostObjects();
      module_->CloseConnections();
    } catch (...) {
      // Nothing can be raised from an object's end.
    }
  }

  void IsWeb(bool value) override { is_web_ = value; }
  bool IsWeb() override { return is_web_; }
  MenusRef Menu() override { return module_->menu(); }
  CalendarioRef Calendar() override { return module_->calendar(); }
  ManipulaDataRef Data() override { return module_->data(); }
  BaseRef CBase() override { return module_->base(); }
  ConnRef CConn() override { return module_->conn(); }
  double myCDbl(const std::string& sValor) override { return util::my_cdbl(sValor); }

 private:
  std::shared_ptr<Module> module_;
  // True until a caller assigns it; no other method of this class reads it.
  bool is_web_ = true;
};

// Constructing this object at program start ties the class name to a function that makes a new
// CMain for each creation.
const ClassRegistration kRegistration("Nexolum.CMain", [] { return ObjectRef(make_cmain()); });

}  // namespace

CMainRef make_cmain() { return std::make_shared<CMainObject>(); }

Variant CMain::invoke(std::string_view member, CallKind kind, Args& args) {
  static const MemberTable<CMain> table = [] {
    MemberTable<CMain> t("Nexolum.CMain.");
    // IsWeb is entered twice, and the kind of call selects between assigning and reading.
    t.let("IsWeb", [](CMain& self, ArgList& a) {
      self.IsWeb(to_bool(a.value()));
      return Variant();
    });
    t.get("IsWeb", [](CMain& self, ArgList&) { return Variant(self.IsWeb()); });
    t.get("Menu", [](CMain& self, ArgList&) { return Variant(self.Menu()); });
    t.get("Calendar", [](CMain& self, ArgList&) { return Variant(self.Calendar()); });
    t.get("Data", [](CMain& self, ArgList&) { return Variant(self.Data()); });
    t.get("CBase", [](CMain& self, ArgList&) { return Variant(self.CBase()); });
    t.get("CConn", [](CMain& self, ArgList&) { return Variant(self.CConn()); });
    t.method("myCDbl", [](CMain& self, ArgList& a) { return Variant(self.myCDbl(a.text(0))); }, 1);
    return t;
  }();
  return table.invoke(*this, member, kind, args);
}

}  // namespace nexolum
