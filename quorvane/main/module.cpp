/*
 * Hands out the shared objects of one thread, building them on demand. Accessors give their slot a
 * function that fills it, and these functions call other accessors, so asking for the groups
 * object also brings up the connection and the base. What comes from the library is reached
 * through the facade, which Main has to set first.
 */
#include "quorvane/main/module.h"

#include "nexolum/frame/factory.h"

namespace quorvane {
namespace {

thread_local std::shared_ptr<Module> t_module;

}  // namespace

const std::shared_ptr<Module>& Module::current() { return nexolum::thread_module(t_module); }

Module::Module() : host_(std::make_shared<nexolum::host::HostObjects>()) {}
Module::~Module() = default;

void Module::Main() {
  auto main = std::dynamic_pointer_cast<nexolum::CMain>(nexolum::CreateObject("Nexolum.CMain"));
  if (!main) nexolum::raise_runtime(nexolum::err::kTypeMismatch, "Quorvane");
  // Stored only after the cast succeeded, so a failed Main leaves the earlier facade in place. It
  // must precede conn() and base(), which read it.
  main_ = std::move(main);
  conn();
  base();
}

const nexolum::CMainRef& Module::facade() const {
  if (!main_) nexolum::raise_runtime(nexolum::err::kObjectNotSet, "Quorvane");
  return main_;
}

const nexolum::ConnRef& Module::conn() {
  return conn_.get([this] { return facade()->CConn(); });
}

const nexolum::BaseRef& Module::base() {
  return base_.get([this] { return facade()->CBase(); });
}

const nexolum::ManipulaDataRef& Module::data() {
  return data_.get([this] { return facade()->Data(); });
}

// The tree objects of a thread share its one host object and connection.
TreeServices Module::tree_services() { return {conn(), host_}; }

const GrupoUsuariosRef& Module::grupo_usuarios() {
  return grupo_usuarios_.get([this] { return make_grupo_usuarios(conn(), base()); });
}

const PessoaJuridicaRef& Module::pessoa_juridica() {
  return pessoa_juridica_.get([this] { return make_pessoa_juridica(tree_services()); });
}

const VendedorRef& Module::vendedor() {
  return vendedor_.get([this] { return make_vendedor(tree_services()); });
}

}  // namespace quorvane
