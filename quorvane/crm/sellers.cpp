// Sellers: registering a seller with login and groups, and moving a seller to another group.
//
// A seller is a person (item of class 45 with pessoa and pessoafisica rows) linked to a login
// user (item of class 65 below 26736 with a usuario row holding the password digest) by a
// comunicacao row of type 1121, which is the link the log-in follows. The digest is the one the
// log-in computes: the upper-case login immediately followed by the password, kind 11. Group
// memberships are groupings of the person with role 26735.
//
// Nothing runs in a transaction: a registration that stops (a called operation answering false)
// or fails (a group that is not a number, a query, an insert) keeps the rows written before.
#include "nexolum/frame/text.h"
#include "quorvane/crm/crm_object.h"
#include "quorvane/crm/form_address.h"
#include "quorvane/crm/members.h"
#include "quorvane/crm/table_rows.h"

namespace quorvane {
namespace {

using nexolum::ArgList;
using nexolum::ByRef;
namespace cursor = nexolum::db::cursor;
namespace lock = nexolum::db::lock;

constexpr int32_t kClassUser = 65;
constexpr int32_t kCrmUsers = 26736;      // the group (and scope) of the CRM's login users
constexpr int32_t kRoleCrmUser = 7;       // role of a user in kCrmUsers
constexpr int32_t kRoleMember = 26735;    // role of a person in a user group
constexpr int32_t kLinkToUser = 1121;     // comunicacao type: person to login user
constexpr int16_t kDigestKind = 11;

// The login users whose name, without blanks around it, is the parameter.
constexpr std::string_view kUserByLogin = "SELECT oid FROM usuario_r WHERE ltrim(rtrim(nome)) = ?";

bool login_taken(nexolum::Conn& conn, const std::string& login) {
  WorkingSet rs;
  std::string query(kUserByLogin);
  rs = conn.RunSQLBound(query, {Variant(nexolum::text::trim(login))});
  return !rs->IsEOF();
}

// The person's memberships, one per part of the list "12,15" from the first to the last; a part
// that is not a number raises its conversion error, after the memberships of the parts before
// it. False when one is refused (the later parts are not written).
bool add_group_memberships(nexolum::Base& base, const std::string& groups, int32_t person) {
  if (groups.empty()) return true;
  for (size_t start = 0;;) {
    const size_t comma = groups.find(',', start);
    const std::string part = groups.substr(start, comma == std::string::npos ? comma : comma - start);
    if (!base.cadastrar_agrupamento(kRoleMember, nexolum::to_long(Variant(part)), person)) return false;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

bool CRMObject::Cadastrar_Vendedor(const Variant& NomeDaPessoa, const Variant& NomeDaRua, const Variant& Numero,
                                   const Variant& Complemento, const Variant& NomeBairro, const Variant& CEP,
                                   const Variant& rCidade, const Variant& ListaDeGrupos, Variant& LoginDoCRM,
                                   const Variant& SenhaDoCRM, const Variant& RespCadastro, Variant& OidPessoaFisica,
                                   const Variant& /*msgusr*/, const std::string& /*Observacao*/) {
  return operation("Cadastrar_Vendedor", [&] {
    const std::string login = nexolum::text::upper(nexolum::to_text(LoginDoCRM));
    LoginDoCRM = login;
    const nexolum::ConnRef conn = NexConn();
    const nexolum::BaseRef base = NexBase();
    if (login_taken(*conn, login)) {
      nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane",
                          "Já existe o vendedor " + login + " no banco de dados.");
    }

    const int32_t registrar = nexolum::to_long(RespCadastro);
    const int32_t person = base->cadastrar_item(registrar, nexolum::to_text(NomeDaPessoa), nexolum::oid::kClassPerson,
                                                nexolum::oid::kRoot, nexolum::oid::kRoot, Variant::missing(),
                                                Variant::missing(), registrar, "", "", 0);
    WorkingSet rs;
    add_row(*conn, rs, "PESSOA", {{"oid", person}});
    add_row(*conn, rs, "PESSOAFISICA", {{"oid", person}});
    const int32_t user = base->cadastrar_item(registrar, login, kClassUser, nexolum::oid::kRoot, kCrmUsers,
                                              Variant::missing(), Variant::missing(), registrar, "", "", 0);
    add_row(*conn, rs, "USUARIO",
            {{"SENHA", base->fExecutarCriptografia(login + nexolum::to_text(SenhaDoCRM), kDigestKind)},
             {"OID", user},
             {"INICIOVALIDADE", Variant::null()}});

    if (!base->cadastrar_agrupamento(kRoleCrmUser, kCrmUsers, user)) return false;
    if (!add_group_memberships(*base, nexolum::to_text(ListaDeGrupos), person)) return false;
    if (!base->cadastrar_comunicacao(person, kLinkToUser, user, "")) return false;
    const FormAddress a = form_address(rCidade, CEP, NomeBairro, Complemento, Numero, NomeDaRua);
    base->cadastrar_endereco(person, a.cidade, a.cep, a.bairro, a.complemento, a.numero, a.rua, "", registrar);
    OidPessoaFisica = person;
    return true;
  });
}

bool CRMObject::Alterar_Grupo_Vendedor(int32_t RGRUPO, int32_t OIDPessoa) {
  return operation("Alterar_Grupo_Vendedor", [&] {
    WorkingSet rs;
    std::string query = "SELECT * FROM agrupamento WHERE rpapel = " + std::to_string(kRoleMember) +
                        " AND ritem = " + std::to_string(OIDPessoa);
    rs = NexConn()->RunSQL(query, cursor::kDynamic, lock::kOptimistic);
    // Only the first membership moves; a person in no group stays in none.
    if (!rs->IsEOF()) {
      rs->SetField("rgrupo", RGRUPO);
      rs->Update();
    }
    return true;
  });
}

void register_sellers_members(CRMTable& t) {
  t.method("Cadastrar_Vendedor", [](CRM& c, ArgList& a) {
    ByRef<Variant> login(a, 8, a.required(8));
    ByRef<Variant> person(a, 11, a.required(11));
    return Variant(c.Cadastrar_Vendedor(a.required(0), a.required(1), a.required(2), a.required(3), a.required(4),
                                        a.required(5), a.required(6), a.required(7), *login, a.required(9),
                                        a.required(10), *person, a.required(12), a.text_or(13, "")));
  }, 14);
  t.method("Alterar_Grupo_Vendedor", [](CRM& c, ArgList& a) {
    return Variant(c.Alterar_Grupo_Vendedor(a.long_(0), a.long_(1)));
  }, 2);
}

}  // namespace quorvane
