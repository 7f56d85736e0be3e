// The shared library's per-thread module (modPrincipal): the slots of one thread and the
// composition of its objects. This is the one place that creates a thread's Conn, Base,
// ManipulaData, Menus, Calendario and OID allocator; each of them receives only what it needs
// (the Conn the library's host objects, the allocator the Conn's settings, the Base its Conn,
// allocator and message slot), so the areas below never reach back up here.
//
// Each thread has its own module (apartment threading: nothing is locked). The objects keep
// shared references to what they were given, so an object handed to another thread still acts
// on the thread it was created on.
#pragma once

#include <memory>
#include <string>

#include "nexolum/data/conn.h"
#include "nexolum/frame/thread_slots.h"
#include "nexolum/host/host_objects.h"
#include "nexolum/store/base.h"
#include "nexolum/store/manipula_oid.h"
#include "nexolum/util/manipula_data.h"
#include "nexolum/web/calendario.h"
#include "nexolum/web/menus.h"

namespace nexolum {

class Module : public std::enable_shared_from_this<Module> {
 public:
  // The calling thread's module; the first call on a thread makes it and runs Main.
  static const std::shared_ptr<Module>& current();

  Module();
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Runs once per thread, when the library's first object is created on it: creates the
  // thread's OID allocator (gOID).
  void Main();

  // The library's host objects of this thread (gApplication ... gRequest).
  host::HostObjects& host() { return *host_; }
  // Closes both connections of the thread's Conn, when there is one.
  void CloseConnections();

  // The thread's objects, created on first use (gConn, gBase, gData, gCalendar, gMenu).
  const ConnRef& conn();
  const BaseRef& base();
  const ManipulaDataRef& data();
  const CalendarioRef& calendar();
  const MenusRef& menu();

  // The thread's OID allocator (gOID).
  ManipulaOID& oid() { return *oid_; }
  // Text of the thread's last business-error message (gMensagem).
  std::string& gMensagem() { return *mensagem_; }

 private:
  std::shared_ptr<host::HostObjects> host_;
  LazySlot<Conn> conn_;
  LazySlot<Base> base_;
  LazySlot<ManipulaData> data_;
  LazySlot<Calendario> calendar_;
  LazySlot<Menus> menu_;
  std::shared_ptr<ManipulaOID> oid_;
  std::shared_ptr<std::string> mensagem_;
  // Counts the changes of the thread's connection string (the Conn writes it, the allocator reads
  // it to tell a range of another database).
  std::shared_ptr<uint64_t> connection_string_version_;
};

}  // namespace nexolum
