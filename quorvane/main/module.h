// The component's per-thread module (its own modPrincipal): the slots of one thread and the
// composition of the component's objects on it. Main creates the thread's Nexolum.CMain and
// takes its Conn and Base, so the component works on the same Conn, Base and OID allocator as
// the shared library does on that thread; the GrupoUsuarios, PessoaJuridica and Vendedor of
// the thread are created here, on first use, with only what each needs.
//
// Each thread has its own module (apartment threading: nothing is locked). The module never
// releases what it holds: it lives, with the thread's CMain and connections, until the thread
// ends.
#pragma once

#include <memory>

#include "nexolum/data/conn.h"
#include "nexolum/frame/thread_slots.h"
#include "nexolum/host/host_objects.h"
#include "nexolum/main/cmain.h"
#include "nexolum/store/base.h"
#include "nexolum/util/manipula_data.h"
#include "quorvane/groups/grupo_usuarios.h"
#include "quorvane/trees/pessoa_juridica.h"
#include "quorvane/trees/vendedor.h"

namespace quorvane {

class Module {
 public:
  // The calling thread's module; the first call on a thread makes it and runs Main.
  static const std::shared_ptr<Module>& current();

  Module();
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Creates a Nexolum.CMain into gMain, then stores its CConn into gConn and its CBase into
  // gBase. Runs at the thread's first object and again when a CRM finds gMain empty.
  void Main();

  // The component's host objects of this thread (gApplication, gResponse, gSession, ...).
  nexolum::host::HostObjects& host() { return *host_; }

  // gMain: the thread's Nexolum facade; nullptr until Main ran.
  const nexolum::CMainRef& gMain() const { return main_; }
  // gConn, gBase, gData: filled from gMain when empty (raise 91 when Main never ran).
  const nexolum::ConnRef& conn();
  const nexolum::BaseRef& base();
  const nexolum::ManipulaDataRef& data();
  // The thread's instances of the component's other classes, created on first use.
  const GrupoUsuariosRef& grupo_usuarios();
  const PessoaJuridicaRef& pessoa_juridica();
  const VendedorRef& vendedor();

 private:
  const nexolum::CMainRef& facade() const;
  TreeServices tree_services();

  std::shared_ptr<nexolum::host::HostObjects> host_;
  nexolum::CMainRef main_;
  nexolum::LazySlot<nexolum::Conn> conn_;
  nexolum::LazySlot<nexolum::Base> base_;
  nexolum::LazySlot<nexolum::ManipulaData> data_;
  nexolum::LazySlot<GrupoUsuarios> grupo_usuarios_;
  nexolum::LazySlot<PessoaJuridica> pessoa_juridica_;
  nexolum::LazySlot<Vendedor> vendedor_;
};

}  // namespace quorvane
