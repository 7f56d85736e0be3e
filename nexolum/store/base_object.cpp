/*
 * Creates the Base object and gives its operations their shared means of reaching the connection,
 * taking new OIDs and reporting business errors.
 */
#include "nexolum/store/base_object.h"

#include "nexolum/store/manipula_oid.h"

namespace nexolum {
namespace {
constexpr std::string_view kNoOidMessage =
    "Não foi possível obter um novo OID: nenhuma faixa de OIDs pôde ser reservada.";
}

BaseRef make_base(BaseServices services) { return std::make_shared<BaseObject>(std::move(services)); }

db::Connection& BaseObject::conex() const { return conex_of(*conn()); }

int32_t BaseObject::Gerar_Oid() { return services_.oid->Gerar_Oid(); }

int32_t BaseObject::new_oid() {
  const int32_t oid = Gerar_Oid();
  if (oid == 0) business_error(std::string(kNoOidMessage));
  return oid;
}

void BaseObject::business_error(std::string message) const {
  *services_.mensagem = message;
  // The text is moved only after being copied into the shared slot, so both hold it.
  RaiseError(err::kBusinessRule, "Nexolum.Base", std::move(message));
}

}  // namespace nexolum
