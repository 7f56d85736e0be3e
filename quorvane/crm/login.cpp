// Log-in: checking a user against the object store, the usage session it opens, the seller
// register lookup; and whether a seller is visible to the logged-in user.
//
// The user name and the password digest are bound as query parameters and never written into
// a statement text, so LastSQL and the database's messages show neither.
#include <cstdint>

#include "nexolum/frame/date.h"
#include "nexolum/frame/text.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/members.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
using nexolum::ByRef;

// The support login: a user of this name logs in without a linked person (it still needs its
// stored digest like any other user).
constexpr std::string_view kSupportLogin = "KESTRAVO";
constexpr int16_t kDigestKind = 11;
constexpr int32_t kSupportPerson = 7;

constexpr std::string_view kWrongUser = "Usuário ou senha inválidos!";
constexpr std::string_view kNoSeller = "Não existe esse vendedor cadastrado no sistema de usuários!";
constexpr std::string_view kSessionInfo = "InformacoesUsuario";

// The InfoUsr array: indexes 0 to 11.
namespace info {
constexpr size_t kOidPessoa = 0;
constexpr size_t kNomePessoa = 1;
constexpr size_t kOidUSR = 2;
constexpr size_t kNomeUSR = 3;
constexpr size_t kVisibilityList = 4;
constexpr size_t kMoment = 5;
constexpr size_t kSession = 6;
constexpr size_t kCount = 7;  // then the seller's codVend, followed by 8 to 11
constexpr size_t kSize = 12;
}  // namespace info

// The users of that name and digest with the person behind each, as OidPessoa, NomePessoa,
// OidUSR and NomeUSR; the name and the digest are the two parameters. The user 7 never logs in.
std::string users_query(bool support) {
  if (support) {
    return "SELECT 7 AS OidPessoa, '' AS NomePessoa, u.oid AS OidUSR, u.nome AS NomeUSR FROM usuario_r u"
           " WHERE u.oid <> 7 AND u.nome = ? AND u.senha = ?";
  }
  return "SELECT p.oid AS OidPessoa, p.nome AS NomePessoa, u.oid AS OidUSR, u.nome AS NomeUSR"
         " FROM comunicacao c, pessoa_r p, usuario_v u"
         " WHERE u.oid <> 7 AND c.rtipo = 1121 AND p.oid = c.ritem AND c.rendereco = u.oid"
         " AND u.nome = ? AND u.senha = ?";
}

constexpr std::string_view kSellerQuery =
    "SELECT codVend, nome, rpessoa, relaciona, codger FROM vendedocad WHERE senhaven = ?";

[[noreturn]] void business_error(std::string_view message) {
  nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane.CRM.Logar", std::string(message));
}

// Rows from the current one to the end, counted in 16 bits (more than 32767 raise 6).
int16_t count_rows(WorkingSet& rs) {
  int16_t count = 0;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    if (count == INT16_MAX) nexolum::raise_runtime(nexolum::err::kOverflow, "Quorvane");
    ++count;
  }
  return count;
}

}  // namespace

bool CRMObject::Logar(const std::string& USR, const std::string& PWD, Variant& InfoUsr, const std::string& Estacao,
                      bool Abrir_Sessao_Uso, const std::string& senhaVendedor) {
  return operation("Logar", [&] {
    // rs is this operation's from here on: the slot lets go of what it held (a page that still
    // holds that record set keeps reading it), so that any failure leaves rs empty.
    rs_.reset();
    InfoUsr = nexolum::Array(info::kSize);
    nexolum::Array& row = InfoUsr.array_mut();
    const std::string user = nexolum::text::upper(USR);
    const Variant digest = NexBase()->fExecutarCriptografia(user + PWD, kDigestKind);

    WorkingSet rs(rs_, WorkingSet::AtEnd::Keep);
    std::string query = users_query(user == kSupportLogin);
    rs = NexConn()->RunSQLBound(query, {Variant(user), Variant(nexolum::to_text(digest))},
                                nexolum::db::cursor::kForwardOnly, nexolum::db::lock::kReadOnly);
    if (rs->IsEOF()) business_error(kWrongUser);
    row[info::kOidPessoa] = rs->Field("OidPessoa");
    row[info::kNomePessoa] = rs->Field("NomePessoa");
    row[info::kOidUSR] = rs->Field("OidUSR");
    row[info::kNomeUSR] = rs->Field("NomeUSR");
    row[info::kMoment] = nexolum::date::now();
    const int16_t count = count_rows(rs);
    row[info::kCount] = count;
    rs.close();
    if (count != 1) return true;

    if (Abrir_Sessao_Uso) {
      row[info::kSession] = Iniciar_Sessao_Uso(nexolum::to_long(row[info::kOidUSR]), Estacao);
    }
    query = kSellerQuery;
    rs = NexConn()->RunSQLBound(query, {Variant(senhaVendedor)}, nexolum::db::cursor::kForwardOnly,
                                nexolum::db::lock::kReadOnly);
    if (rs->IsEOF()) business_error(kNoSeller);
    size_t at = info::kCount;
    for (const char* column : {"codVend", "nome", "rpessoa", "relaciona", "codger"}) row[at++] = rs->Field(column);
    rs.close();
    return true;
  });
}

Variant CRMObject::session_visibility_element() {
  const Variant information = module_->host().session().Value(kSessionInfo);
  if (!information.is_array()) nexolum::raise_runtime(nexolum::err::kTypeMismatch, "Quorvane");
  const nexolum::Array& elements = information.as_array();
  if (elements.size() <= info::kVisibilityList) nexolum::raise_runtime(nexolum::err::kSubscriptOutOfRange, "Quorvane");
  return elements[info::kVisibilityList];
}

std::string CRMObject::session_visibility_list() { return nexolum::to_text(session_visibility_element()); }

bool CRMObject::VerificaSubordinado(int32_t Vendedor) {
  return operation("VerificaSubordinado", [&] {
    const std::string list = session_visibility_list();
    if (list.empty()) return false;
    for (size_t start = 0;;) {
      const size_t comma = list.find(',', start);
      const std::string part = list.substr(start, comma == std::string::npos ? comma : comma - start);
      if (nexolum::to_long(Variant(part)) == Vendedor) return true;
      if (comma == std::string::npos) return false;
      start = comma + 1;
    }
  });
}

void register_login_members(CRMTable& t) {
  t.method("Logar", [](CRM& c, ArgList& a) {
    ByRef<Variant> info(a, 2, a.required(2));
    return Variant(c.Logar(a.text(0), a.text(1), *info, a.text_or(3, ""),
                           a.boolean_or(4, crm_default::kAbrirSessaoUso), a.text_or(5, "")));
  }, 6);
  t.method("VerificaSubordinado", [](CRM& c, ArgList& a) { return Variant(c.VerificaSubordinado(a.long_(0))); }, 1);
}

}  // namespace quorvane
