// The server engines as the provider of connection strings that name none, and as "MSDASQL",
// the ODBC provider's own name: sessions through the ODBC driver manager.
#include "nexolum/data/db/engine.h"
#include "nexolum/data/odbc/errors.h"
#include "nexolum/data/odbc/session.h"
#include "nexolum/frame/error.h"

namespace nexolum::odbc {
namespace {

class Provider final : public db::Provider {
 public:
  std::shared_ptr<db::Session> open(const db::SessionSettings& settings) override {
    return std::make_shared<Session>(settings);
  }

  void create_database(const std::string& /*location*/, std::string_view /*script*/) override {
    raise_runtime(err::kInvalidCall, kSource);
  }
};

const auto kProvider = std::make_shared<Provider>();
const db::ProviderRegistration kDefault("", kProvider);
const db::ProviderRegistration kNamed("MSDASQL", kProvider);

}  // namespace
}  // namespace nexolum::odbc
