// Companies and contacts: registering and changing companies with their address, and their
// contacts.
//
// Nothing runs in a transaction, so the order of the steps is what a failure leaves behind: each
// operation calls Base and writes its rows in one fixed order, and the rows of the steps done
// before a failure stay. Arguments are converted where each step uses them, so a value that does
// not convert fails at that step, after the earlier ones.
//
// A company is an item of class 46 created by the seller who owns it, a pessoa row with its
// corporate name, a pessoajuridica row, its registration category, and one address classified
// 1066 twice (once by cadastrar_endereco, once here). A contact is an item of class 45 created by
// 1 and last changed by the seller, an empty pessoa row, a pessoafisica row, category 1000, and
// a grouping into its company with its role (cargo).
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

constexpr int32_t kClassCompany = 46;
constexpr int32_t kContactCreator = 1;

constexpr std::string_view kDuplicateCompany = "Já Existe uma pessoa Jurídica Cadastrada com esse nome.";
constexpr std::string_view kNoCompanyAddress = "Não foi possível obter o OID do endereço da empresa.";
constexpr std::string_view kContactNotClassified = "Falha ao cadastrar a classificação do contato";
constexpr std::string_view kContactNotGrouped = "Falha ao cadastrar o agrupamento do contato";

// The companies whose name, upper-cased, is the parameter upper-cased. Blanks count; letter case
// (accented letters included) does not.
constexpr std::string_view kCompanyByName = "SELECT oid FROM PessoaJuridica_r WHERE upper(nome) = upper(?)";

[[noreturn]] void business_error(std::string_view message) {
  nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane", std::string(message));
}

bool company_name_taken(nexolum::Conn& conn, const std::string& name) {
  WorkingSet rs;
  std::string query(kCompanyByName);
  rs = conn.RunSQLBound(query, {Variant(name)});
  const bool taken = !rs->IsEOF();
  rs.close();
  return taken;
}

}  // namespace

std::string CRMObject::Cadastrar_Empresa(const Variant& RAZAOSOCIAL, const Variant& Vendedor,
                                         const Variant& Observacao, const Variant& NOME, const Variant& CIDADE,
                                         const Variant& CEP, const Variant& BAIRRO, const Variant& Complemento,
                                         const Variant& Numero, const Variant& Rua,
                                         const Variant& CATEGORIA_CADASTRO) {
  return operation("Cadastrar_Empresa", [&]() -> std::string {
    const nexolum::ConnRef conn = NexConn();
    const nexolum::BaseRef base = NexBase();
    const std::string name = nexolum::to_text(NOME);
    if (company_name_taken(*conn, name)) return std::string(kDuplicateCompany);

    const int32_t seller = nexolum::to_long(Vendedor);
    const int32_t company = base->cadastrar_item(seller, name, kClassCompany, nexolum::oid::kRoot, nexolum::oid::kRoot,
                                                 Variant::missing(), Variant::missing(), seller,
                                                 nexolum::to_text(Observacao), "", 0);
    if (!base->cadastrar_classificacao(company, nexolum::to_long(CATEGORIA_CADASTRO))) return std::string();
    const FormAddress a = form_address(CIDADE, CEP, BAIRRO, Complemento, Numero, Rua);
    const int32_t address =
        base->cadastrar_endereco(company, a.cidade, a.cep, a.bairro, a.complemento, a.numero, a.rua, "", seller);
    if (!base->cadastrar_classificacao(address, nexolum::oid::kCategoryAddress)) return std::string();

    WorkingSet rs;
    add_row(*conn, rs, "Pessoa", {{"RAZAOSOCIAL", RAZAOSOCIAL}, {"OID", company}});
    add_row(*conn, rs, "pessoajuridica", {{"oid", company}});
    return std::to_string(company);
  });
}

std::string CRMObject::Alterar_Empresa(Variant& OID, const Variant& RAZAOSOCIAL, const Variant& Vendedor,
                                       const std::string& Observacao, const Variant& NOME, const Variant& CIDADE,
                                       const Variant& CEP, const Variant& BAIRRO, const Variant& Complemento,
                                       const Variant& Numero, const Variant& Rua) {
  return operation("Alterar_Empresa", [&] {
    const nexolum::ConnRef conn = NexConn();
    const int32_t company = nexolum::to_long(OID);
    WorkingSet rs;
    // The key is read with the corporate name, so that the save finds this row and no other.
    std::string query = "SELECT OID, RAZAOSOCIAL FROM pessoa WHERE OID = " + std::to_string(company);
    rs = conn->RunSQL(query, cursor::kDynamic, lock::kOptimistic, nexolum::db::location::kServer, 0, 1, 10);
    rs->SetField("RAZAOSOCIAL", RAZAOSOCIAL);
    rs->Update();
    rs.close();

    const int32_t seller = nexolum::to_long(Vendedor);
    OID = NexBase()->alterar_item(company, seller, NOME, Variant::missing(), Variant::missing(), Variant(Observacao),
                                  Variant::missing());

    query = "SELECT OID FROM endereco WHERE ritem = " + std::to_string(company);
    rs = conn->RunSQL(query, cursor::kForwardOnly, lock::kReadOnly);
    if (rs->IsEOF()) business_error(kNoCompanyAddress);
    const int32_t address = nexolum::to_long(rs->Field("oid"));
    rs.close();
    const FormAddress a = form_address(CIDADE, CEP, BAIRRO, Complemento, Numero, Rua);
    NexBase()->alterar_endereco(address, company, a.cidade, a.cep, a.bairro, a.complemento, a.numero, a.rua, "",
                                seller);
    return std::string("0");
  });
}

std::string CRMObject::Cadastrar_Contato(int32_t Vendedor, const Variant& NOMECONTATO, int32_t CARGO,
                                         int32_t Empresa) {
  return operation("Cadastrar_Contato", [&] {
    const nexolum::ConnRef conn = NexConn();
    const nexolum::BaseRef base = NexBase();
    const int32_t contact =
        base->cadastrar_item(kContactCreator, nexolum::to_text(NOMECONTATO), nexolum::oid::kClassPerson,
                             nexolum::oid::kRoot, nexolum::oid::kRoot, Variant::missing(), Variant::missing(),
                             Vendedor, "", "", 0);
    WorkingSet rs;
    add_row(*conn, rs, "pessoa", {{"razaosocial", Variant("")}, {"OID", contact}});
    conex(*conn).Execute("INSERT INTO pessoafisica (oid) VALUES (" + std::to_string(contact) + ")", nullptr, -1);
    if (!base->cadastrar_classificacao(contact, nexolum::oid::kCategoryContact)) business_error(kContactNotClassified);
    if (!base->cadastrar_agrupamento(CARGO, Empresa, contact)) business_error(kContactNotGrouped);
    return std::to_string(contact);
  });
}

std::string CRMObject::Alterar_Contato(Variant& OID, const Variant& Vendedor, const Variant& NOMECONTATO,
                                       const Variant& CARGO, const Variant& Empresa) {
  return operation("Alterar_Contato", [&] {
    const int32_t contact = nexolum::to_long(OID);
    const int32_t seller = nexolum::to_long(Vendedor);
    OID = NexBase()->alterar_item(contact, seller, NOMECONTATO, Variant::missing(), Variant::missing(),
                                  Variant::missing(), Variant::missing());
    WorkingSet rs;
    std::string query = "SELECT * FROM agrupamento WHERE ritem = ? AND rgrupo = ?";
    rs = NexConn()->RunSQLBound(query, {OID, Variant(nexolum::to_long(Empresa))}, cursor::kDynamic,
                                lock::kOptimistic);
    rs->SetField("rpapel", CARGO);
    rs->Update();
    rs.close();
    return std::string("0");
  });
}

void register_companies_members(CRMTable& t) {
  t.method("Cadastrar_Empresa", [](CRM& c, ArgList& a) {
    return Variant(c.Cadastrar_Empresa(a.required(0), a.required(1), a.required(2), a.required(3), a.required(4),
                                       a.required(5), a.required(6), a.required(7), a.required(8), a.required(9),
                                       a.required(10)));
  }, 11);
  t.method("Alterar_Empresa", [](CRM& c, ArgList& a) {
    ByRef<Variant> oid(a, 0, a.required(0));
    return Variant(c.Alterar_Empresa(*oid, a.required(1), a.required(2), a.text(3), a.required(4), a.required(5),
                                     a.required(6), a.required(7), a.required(8), a.required(9), a.required(10)));
  }, 11);
  t.method("Cadastrar_Contato", [](CRM& c, ArgList& a) {
    return Variant(c.Cadastrar_Contato(a.long_(0), a.required(1), a.long_(2), a.long_(3)));
  }, 4);
  t.method("Alterar_Contato", [](CRM& c, ArgList& a) {
    ByRef<Variant> oid(a, 0, a.required(0));
    return Variant(c.Alterar_Contato(*oid, a.required(1), a.required(2), a.required(3), a.required(4)));
  }, 5);
}

}  // namespace quorvane
