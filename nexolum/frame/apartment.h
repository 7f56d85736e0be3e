// The per-thread slots of the shared library: the current request's host objects, the facade
// objects created on first use, the OID allocator and the last business message.
//
// Each thread has its own set (apartment threading: nothing here is locked). Objects created on
// a thread keep a reference to that thread's set, so they act on their own thread's slots even
// when a script hands them to another thread.
#pragma once

#include <memory>
#include <string>

#include "nexolum/host/host.h"

namespace nexolum {

class Conn;
class Base;
class ManipulaData;
class Calendario;
class Menus;
class ManipulaOID;

class Apartment : public std::enable_shared_from_this<Apartment> {
 public:
  // The calling thread's slots; created on first use, which runs Main (the allocator).
  static std::shared_ptr<Apartment> current();

  Apartment();
  ~Apartment();
  // Runs once per thread when the library's first object is created on it: creates the
  // thread's OID allocator.
  void Main();
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;

  // Host objects of the current request: fetched from the object context when the slot is
  // empty (raises 91 outside a request), kept until ReleaseHostObjects.
  void GetApplication();
  void GetResponse();
  // Empties the five host-object slots.
  void ReleaseHostObjects();
  // Closes both connections of the thread's Conn, when there is one.
  void CloseConnections();

  std::shared_ptr<host::Application> gApplication;
  std::shared_ptr<host::Session> gSession;
  ObjectRef gServer;
  std::shared_ptr<host::Response> gResponse;
  std::shared_ptr<host::Request> gRequest;

  // The facade objects, created on first use by the accessors below.
  std::shared_ptr<Conn> conn();
  std::shared_ptr<Base> base();
  std::shared_ptr<ManipulaData> data();
  std::shared_ptr<Calendario> calendar();
  std::shared_ptr<Menus> menu();

  // Filled slots, without creating anything.
  const std::shared_ptr<Conn>& gConn() const { return conn_; }
  ManipulaOID& gOID() { return *oid_; }

  // Text of the last business-error message.
  std::string gMensagem;

 private:
  std::shared_ptr<Conn> conn_;
  std::shared_ptr<Base> base_;
  std::shared_ptr<ManipulaData> data_;
  std::shared_ptr<Calendario> calendar_;
  std::shared_ptr<Menus> menu_;
  std::unique_ptr<ManipulaOID> oid_;
};

using ApartmentRef = std::shared_ptr<Apartment>;

}  // namespace nexolum
