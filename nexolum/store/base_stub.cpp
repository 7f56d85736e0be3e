// Placeholder until the object-store operations are written.
#include "nexolum/frame/apartment.h"
#include "nexolum/store/base.h"
#include "nexolum/store/manipula_oid.h"

namespace nexolum {

BaseRef make_base(std::weak_ptr<Apartment>) { return nullptr; }
Variant Base::invoke(std::string_view, CallKind, Args&) { raise_runtime(err::kNoSuchMember); }
int32_t ManipulaOID::IncrementaOID() { return ++oid_; }
bool ManipulaOID::ObtemFaixaOID() { return false; }
bool ManipulaOID::ObtemDelta() { return false; }
// Returning 0 is how the allocator reports that no OID could be reserved, which agrees with
// ObtemFaixaOID being a constant false here.
int32_t ManipulaOID::Gerar_Oid() { return 0; }

}  // namespace nexolum
