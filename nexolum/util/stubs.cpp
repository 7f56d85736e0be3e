// Placeholders until the utilities are written; each raises "not supported".
#include "nexolum/frame/error.h"
#include "nexolum/util/check_digits.h"
#include "nexolum/util/digest.h"
#include "nexolum/util/manipula_data.h"
#include "nexolum/util/number_format.h"
#include "nexolum/util/padding.h"

namespace nexolum {
namespace util {
// The body has no return statement, here and in the stubs below, so these signatures hold only
// because raise_runtime does not come back to its caller.
std::string password_digest(std::string_view, int16_t) { raise_runtime(err::kNoSuchMember); }
int windows1252_code(char32_t) { raise_runtime(err::kNoSuchMember); }
// The text is taken by reference but left as it was, because the raise comes before any use of it.
bool dv10_geral_arrecadacao(std::string&) { raise_runtime(err::kNoSuchMember); }
bool dv11_cobranca(std::string&) { raise_runtime(err::kNoSuchMember); }
bool dv10_cobranca(std::string_view) { raise_runtime(err::kNoSuchMember); }
std::string complete_with(std::string_view, int16_t, int16_t, std::string_view) { raise_runtime(err::kNoSuchMember); }
std::string format_number(std::string_view, std::string_view) { raise_runtime(err::kNoSuchMember); }
double my_cdbl(std::string_view) { raise_runtime(err::kNoSuchMember); }
}  // namespace util

// Raises for every member name and call kind, without looking at the arguments.
Variant ManipulaData::invoke(std::string_view, CallKind, Args&) { raise_runtime(err::kNoSuchMember); }
// Unlike the functions above this one does not raise: the caller gets a null reference and must
// test it before calling through it.
ManipulaDataRef make_manipula_data() { return nullptr; }
}  // namespace nexolum
