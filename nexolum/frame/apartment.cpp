/*
 * Gives a thread its own set of slots and fills them on demand. The first call of current() builds
 * the set and runs Main; the facade accessors create their object when first asked and return the
 * same one afterwards. Host objects are also fetched once, but last only until ReleaseHostObjects.
 */
#include "nexolum/frame/apartment.h"

#include "nexolum/data/conn.h"
#include "nexolum/store/base.h"
#include "nexolum/store/manipula_oid.h"
#include "nexolum/util/manipula_data.h"
#include "nexolum/web/calendario.h"
#include "nexolum/web/menus.h"

namespace nexolum {

// Defined beside the classes they create.
ConnRef make_conn(std::weak_ptr<Apartment> apartment);
BaseRef make_base(std::weak_ptr<Apartment> apartment);

namespace {
thread_local ApartmentRef t_apartment;
}

std::shared_ptr<Apartment> Apartment::current() {
  if (!t_apartment) {
    t_apartment = std::make_shared<Apartment>();
    // Main hands out weak_from_this, which is empty until a shared_ptr owns the object, so this
    // cannot move into the constructor.
    t_apartment->Main();
  }
  return t_apartment;
}

Apartment::Apartment() = default;
// Defined here because destroying oid_ needs the complete ManipulaOID, which the header only
// declares.
Apartment::~Apartment() = default;

void Apartment::Main() { oid_ = std::make_unique<ManipulaOID>(weak_from_this()); }

void Apartment::GetApplication() {
  if (!gApplication) {
    auto item = std::dynamic_pointer_cast<host::Application>(host::context_item("Application"));
    // The cast gives null for an absent item as well as for one of another class; the slot then
    // stays empty.
    if (!item) raise_runtime(err::kTypeMismatch);
    gApplication = std::move(item);
  }
}

void Apartment::GetResponse() {
  if (!gResponse) {
    auto item = std::dynamic_pointer_cast<host::Response>(host::context_item("Response"));
    if (!item) raise_runtime(err::kTypeMismatch);
    gResponse = std::move(item);
  }
}

void Apartment::ReleaseHostObjects() {
  gApplication.reset();
  gSession.reset();
  gServer.reset();
  gResponse.reset();
  gRequest.reset();
}

void Apartment::CloseConnections() {
  // Tests the slot itself, since conn() would create a Conn just to close it.
  if (conn_) {
    conn_->CloseConn();
    conn_->CloseConn2();
  }
}

std::shared_ptr<Conn> Apartment::conn() {
  // A weak reference, because the apartment owns the Conn and a shared one would keep both alive.
  if (!conn_) conn_ = make_conn(weak_from_this());
  return conn_;
}

std::shared_ptr<Base> Apartment::base() {
  if (!base_) base_ = make_base(weak_from_this());
  return base_;
}

std::shared_ptr<ManipulaData> Apartment::data() {
  if (!data_) data_ = make_manipula_data();
  return data_;
}

std::shared_ptr<Calendario> Apartment::calendar() {
  if (!calendar_) calendar_ = make_calendario();
  return calendar_;
}

std::shared_ptr<Menus> Apartment::menu() {
  if (!menu_) menu_ = make_menus();
  return menu_;
}

}  // namespace nexolum
