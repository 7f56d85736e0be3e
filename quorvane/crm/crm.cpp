// The CRM object: construction, end, registration as "Quorvane.CRM", the record-set members,
// sValor, PValorNegocio and the thread's shared objects, with their calls by name.
#include "nexolum/frame/factory.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {
namespace {

using nexolum::ArgList;

// The registration is a namespace-scope constant, so it takes place during static initialisation.
// The lambda builds a new CRMObject on each call, and an exception from the constructor leaves
// through it.
const nexolum::ClassRegistration kRegistration("Quorvane.CRM", [] { return nexolum::ObjectRef(std::make_shared<CRMObject>()); });

// An empty reference is turned into an explicit "nothing", so reading an unused slot by name still
// yields an object value.
Variant object_or_nothing(const nexolum::ObjectRef& o) { return o ? Variant(o) : Variant::nothing(); }

// The record set of a property set (assignment by reference): a record set, or nothing.
nexolum::db::RecordsetRef recordset_value(ArgList& a) {
  const Variant& v = a.value();
  if (v.is_object()) {
    // A null object clears the slot. An object of another class fails the cast below and ends in
    // the same type mismatch as a value that is no object.
    if (!v.as_object()) return nullptr;
    auto rs = std::dynamic_pointer_cast<nexolum::db::Recordset>(v.as_object());
    if (rs) return rs;
  }
  nexolum::raise_runtime(nexolum::err::kTypeMismatch, "Quorvane");
}

using RecordsetGet = nexolum::db::RecordsetRef (CRM::*)();
using RecordsetSet = void (CRM::*)(nexolum::db::RecordsetRef);

// A record-set member: read, and assigned by reference.
template <RecordsetGet get, RecordsetSet set>
void add_recordset_member(CRMTable& t, std::string_view name) {
  // The getter and setter are template arguments, so the lambdas capture nothing, and the calls
  // through member pointers still dispatch virtually.
  t.get(name, [](CRM& c, ArgList&) { return object_or_nothing((c.*get)()); });
  t.set(name, [](CRM& c, ArgList& a) {
    (c.*set)(recordset_value(a));
    return Variant();
  });
}

}  // namespace

CRMObject::CRMObject() : module_(Module::current()) {
  // Main has to run before the host and the Conn are used below. A module whose gMain() is already
  // set skips it.
  if (!module_->gMain()) module_->Main();
  nexolum::host::Application& app = module_->host().application();
  const nexolum::ConnRef conn = NexConn();
  // The settings are converted and applied one by one to the shared Conn. If the command time-out
  // does not convert, the new connection time-out stays and the connection string is not replaced.
  conn->ODBC_CONN_TIMEOUT(nexolum::to_integer(app.Value("dataconn_ConnectionTimeout")));
  conn->ODBC_COM_TIMEOUT(nexolum::to_integer(app.Value("dataconn_CommandTimeout")));
  conn->ODBC_STR(nexolum::to_text(app.Value("dataconn_ConnectionString")));
}

// The body runs before the members are destroyed, so the record-set slots still hold their
// references during this release.
CRMObject::~CRMObject() { module_->host().ReleaseHostObjects(); }

nexolum::db::RecordsetRef CRMObject::rs() { return rs_; }
// Passing nullptr empties the slot. Otherwise the slot shares the record set with whoever else
// holds it; no copy is made.
void CRMObject::rs(nexolum::db::RecordsetRef value) { rs_ = std::move(value); }
nexolum::db::RecordsetRef CRMObject::rs2() { return rs2_; }
void CRMObject::rs2(nexolum::db::RecordsetRef value) { rs2_ = std::move(value); }
nexolum::db::RecordsetRef CRMObject::rs3() { return rs3_; }
void CRMObject::rs3(nexolum::db::RecordsetRef value) { rs3_ = std::move(value); }
nexolum::db::RecordsetRef CRMObject::rs6() { return rs6_; }
void CRMObject::rs6(nexolum::db::RecordsetRef value) { rs6_ = std::move(value); }

Variant CRMObject::sValor() { return sValor_; }
void CRMObject::sValor(Variant value) { sValor_ = std::move(value); }

// Any non-zero byte is stored as 1, so 255 reads back as 1.
void CRMObject::PValorNegocio(uint8_t value) { p_valor_negocio_ = value == 0 ? 0 : 1; }
uint8_t CRMObject::PValorNegocio() { return p_valor_negocio_; }

// These six ask the module on each call and keep no copy in the CRM.
nexolum::ConnRef CRMObject::NexConn() { return module_->conn(); }
nexolum::BaseRef CRMObject::NexBase() { return module_->base(); }
nexolum::ManipulaDataRef CRMObject::NexData() { return module_->data(); }
GrupoUsuariosRef CRMObject::cGrupoUsuarios() { return module_->grupo_usuarios(); }
PessoaJuridicaRef CRMObject::cPessoaJuridica() { return module_->pessoa_juridica(); }
VendedorRef CRMObject::cVendedor() { return module_->vendedor(); }

void register_frame_members(CRMTable& t) {
  // Both arguments name the same overloaded member; the template's parameter types pick the getter
  // first and the setter second.
  add_recordset_member<&CRM::rs, &CRM::rs>(t, "rs");
  add_recordset_member<&CRM::rs2, &CRM::rs2>(t, "rs2");
  add_recordset_member<&CRM::rs3, &CRM::rs3>(t, "rs3");
  add_recordset_member<&CRM::rs6, &CRM::rs6>(t, "rs6");
  t.get("sValor", [](CRM& c, ArgList&) { return c.sValor(); });
  // A let stores the value (an object's default value, as a field's Value); a set stores the
  // object reference itself.
  t.let("sValor", [](CRM& c, ArgList& a) {
    c.sValor(nexolum::resolve_default(a.value()));
    return Variant();
  });
  t.set("sValor", [](CRM& c, ArgList& a) {
    c.sValor(a.value());
    return Variant();
  });
  t.let("PValorNegocio", [](CRM& c, ArgList& a) {
    // The conversion comes before the setter, so a value that is no byte raises and leaves the
    // flag as it was.
    c.PValorNegocio(nexolum::to_byte(a.value()));
    return Variant();
  });
  t.get("PValorNegocio", [](CRM& c, ArgList&) { return Variant(c.PValorNegocio()); });
  t.get("NexConn", [](CRM& c, ArgList&) { return Variant(c.NexConn()); });
  t.get("NexBase", [](CRM& c, ArgList&) { return Variant(c.NexBase()); });
  t.get("NexData", [](CRM& c, ArgList&) { return Variant(c.NexData()); });
  t.get("cGrupoUsuarios", [](CRM& c, ArgList&) { return Variant(c.cGrupoUsuarios()); });
  t.get("cPessoaJuridica", [](CRM& c, ArgList&) { return Variant(c.cPessoaJuridica()); });
  t.get("cVendedor", [](CRM& c, ArgList&) { return Variant(c.cVendedor()); });
}

}  // namespace quorvane
