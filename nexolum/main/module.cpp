#include "nexolum/main/module.h"

#include "nexolum/store/base_services.h"

namespace nexolum {

// Defined beside the class it creates.
// `connection_string_version` counts the changes of the Conn's connection string.
ConnRef make_conn(std::shared_ptr<host::HostObjects> host, std::shared_ptr<uint64_t> connection_string_version);

namespace {

thread_local std::shared_ptr<Module> t_module;

// The allocator's view of its thread: the settings of the thread's Conn, read at each range
// reservation. It holds the module weakly (the module holds the allocator) and raises 91 once
// the thread's module has ended.
class ThreadOidSettings final : public OidSettings {
 public:
  explicit ThreadOidSettings(std::weak_ptr<Module> module) : module_(std::move(module)) {}
  std::string connection_string() override { return conn()->ODBC_STR(); }
  int16_t command_timeout() override { return conn()->ODBC_COM_TIMEOUT(); }

 private:
  ConnRef conn() const {
    auto module = module_.lock();
    if (!module) raise_runtime(err::kObjectNotSet);
    return module->conn();
  }
  std::weak_ptr<Module> module_;
};

}  // namespace

const std::shared_ptr<Module>& Module::current() { return thread_module(t_module); }

Module::Module()
    : host_(std::make_shared<host::HostObjects>()),
      mensagem_(std::make_shared<std::string>()),
      connection_string_version_(std::make_shared<uint64_t>(0)) {}
Module::~Module() = default;

void Module::Main() {
  oid_ = std::make_shared<ManipulaOID>(std::make_shared<ThreadOidSettings>(weak_from_this()), connection_string_version_);
}

void Module::CloseConnections() {
  if (const ConnRef& conn = conn_.peek()) {
    conn->CloseConn();
    conn->CloseConn2();
  }
}

const ConnRef& Module::conn() {
  return conn_.get([this] { return make_conn(host_, connection_string_version_); });
}

const BaseRef& Module::base() {
  return base_.get([this] { return make_base({conn(), oid_, mensagem_}); });
}

const ManipulaDataRef& Module::data() { return data_.get(make_manipula_data); }
const CalendarioRef& Module::calendar() { return calendar_.get(make_calendario); }
const MenusRef& Module::menu() {
  return menu_.get([this] { return make_menus({conn(), host_, mensagem_}); });
}

}  // namespace nexolum
