// Members whose operations are not written yet: contacts, addresses and communications; usage
// sessions; accounting-account lookups. Each raises 438 (not supported) until it is.
#include "nexolum/store/base_object.h"

namespace nexolum {

// The parameters are unnamed because nothing reads them, and no return follows because
// raise_runtime leaves by throwing.
int32_t BaseObject::Iniciar_Sessao_Uso(int32_t, const std::string&, int32_t) { raise_runtime(err::kNoSuchMember); }
bool BaseObject::Finalizar_Sessao_Uso(int32_t, int16_t) { raise_runtime(err::kNoSuchMember); }

// Raises instead of returning -1, so a caller that only compares the result with the failure value
// never gets that far.
int32_t BaseObject::cadastrar_contato(const std::string&, int32_t, int32_t, int32_t) {
  raise_runtime(err::kNoSuchMember);
}
int32_t BaseObject::alterar_contato(const Variant&, const std::string&, int32_t, int32_t, int32_t) {
  raise_runtime(err::kNoSuchMember);
}
int32_t BaseObject::cadastrar_endereco(int32_t, int32_t, const std::string&, const std::string&, const std::string&,
                                       const std::string&, const std::string&, const std::string&, int32_t) {
  raise_runtime(err::kNoSuchMember);
}
int32_t BaseObject::alterar_endereco(int32_t, int32_t, int32_t, const std::string&, const std::string&,
                                     const std::string&, const std::string&, const std::string&, const std::string&,
                                     int32_t) {
  raise_runtime(err::kNoSuchMember);
}
// The same holds for the bool members: the error replaces the false that would signal failure.
bool BaseObject::cadastrar_comunicacao(int32_t, int32_t, int32_t, const std::string&) {
  raise_runtime(err::kNoSuchMember);
}
bool BaseObject::alterar_comunicacao(int32_t, int32_t, int32_t, int32_t, const std::string&) {
  raise_runtime(err::kNoSuchMember);
}

// The account lookups raise too, so a caller cannot mistake the result for an OID of 0 or an empty
// account code. There is no guarded_operation around these bodies, so the error leaves them just
// as raise_runtime made it.
int32_t BaseObject::fBuscarContaAssociada(int32_t, int32_t, int32_t, int32_t) { raise_runtime(err::kNoSuchMember); }
int32_t BaseObject::fBuscarContaAnalitica(int32_t, int32_t) { raise_runtime(err::kNoSuchMember); }
std::string BaseObject::fObterCodContaContabil(int32_t) { raise_runtime(err::kNoSuchMember); }

}  // namespace nexolum
