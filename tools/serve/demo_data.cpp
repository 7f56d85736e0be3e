#include "demo_data.h"

#include <exception>
#include <initializer_list>
#include <thread>
#include <utility>

#include "nexolum/data/conn.h"
#include "nexolum/frame/factory.h"
#include "nexolum/host/inprocess.h"
#include "nexolum/main/cmain.h"
#include "nexolum/store/base.h"
#include "nexolum/web/menus.h"
#include "quorvane/crm/crm.h"

namespace quorvane::serve {
namespace {

using nexolum::Variant;

// Fixed OIDs and class ids of the store.
constexpr int32_t kSystem = 7;         // the system user, and the root scope
constexpr int32_t kGeneralEntry = 1;   // its rights apply to everybody
constexpr int32_t kCrmUsers = 26736;   // the group of all CRM log-ins, scope of their user items
constexpr int32_t kLoginRole = 7;      // a log-in's membership of kCrmUsers
constexpr int32_t kMemberRole = 26735; // a person's membership of a user group
constexpr int32_t kUserLink = 1121;    // communication type: from a person to the person's user
constexpr int32_t kPersonClass = 45;
constexpr int32_t kUserClass = 65;
constexpr int16_t kDigestKind = 11;
constexpr int32_t kTopMenu = 7;

struct Column {
  const char* name;
  Variant value;
};

// One new row of `table`, through the thread's table record set.
void add_row(nexolum::Conn& conn, const std::string& table, std::initializer_list<Column> columns) {
  auto rs = conn.OpenTable(table);
  rs->AddNew();
  for (const Column& c : columns) rs->SetField(c.name, c.value);
  rs->Update();
  rs->Close();
}

// The column "id" of the first row of `sql`, whose `?` take `params`.
int32_t first_id(nexolum::Conn& conn, std::string sql, const std::vector<Variant>& params) {
  auto rs = conn.RunSQLBound(sql, params);
  const int32_t id = nexolum::to_long(rs->Field("id"));
  rs->Close();
  return id;
}

class DemoWriter {
 public:
  explicit DemoWriter(const std::string& password)
      : password_(password),
        main_(std::dynamic_pointer_cast<nexolum::CMain>(nexolum::CreateObject("Nexolum.CMain"))),
        crm_(std::dynamic_pointer_cast<CRM>(nexolum::CreateObject("Quorvane.CRM"))),
        conn_(*crm_->NexConn()),
        base_(*crm_->NexBase()) {}

  void write() {
    conn_.OpenConn();
    const int32_t sales = group("Vendas", kSystem, "Gerência de vendas");
    const int32_t team = group("Equipe Centro", sales, "Vendedores da loja do centro");
    const int32_t manager = user("Helena Duarte", kDemoManager, sales);
    user("Rui Tavares", kDemoSeller, team);
    add_row(conn_, "vendedocad", {{"codVend", 1}, {"senhaven", ""}, {"nome", "Equipe de vendas"},
                                  {"rpessoa", Variant::null()}, {"relaciona", ""}, {"codger", Variant::null()}});
    menu(manager);
    conn_.CloseConn();
  }

 private:
  // A user group below `parent`, through GrupoUsuarios; its OID.
  int32_t group(const std::string& name, int32_t parent, const std::string& note) {
    crm_->cGrupoUsuarios()->Cadastrar_Grupo(kSystem, name, parent, note);
    return first_id(conn_, "SELECT MAX(oid) AS id FROM item_r WHERE cid = 18 AND nome = ?", {Variant(name)});
  }

  // A person who logs in as `login`, member of `group`, as the seller registration makes one;
  // the user's OID.
  int32_t user(const std::string& name, const std::string& login, int32_t group) {
    const int32_t person = base_.cadastrar_item(kSystem, name, kPersonClass, 7, kSystem);
    add_row(conn_, "PESSOA", {{"OID", person}});
    add_row(conn_, "PESSOAFISICA", {{"OID", person}});
    const int32_t user = base_.cadastrar_item(kSystem, login, kUserClass, 7, kCrmUsers);
    add_row(conn_, "USUARIO", {{"OID", user},
                               {"SENHA", base_.fExecutarCriptografia(login + password_, kDigestKind)},
                               {"INICIOVALIDADE", Variant::null()}});
    base_.cadastrar_agrupamento(kLoginRole, kCrmUsers, user);
    base_.cadastrar_agrupamento(kMemberRole, group, person);
    base_.cadastrar_comunicacao(person, kUserLink, user, "");
    return user;
  }

  // The menu: everybody's options, and "Administração", closed to everybody but `manager` by
  // the rights on its object list.
  void menu(int32_t manager) {
    const int32_t admin_list = base_.Gerar_Oid();
    add_row(conn_, "listadeobjetos", {{"oid", admin_list}, {"especificacao", ""}, {"rdominio", kSystem}});
    add_row(conn_, "permissao", {{"rusuario", kGeneralEntry}, {"rescopo", admin_list}, {"Acesso", int16_t{0}}});
    add_row(conn_, "permissao", {{"rusuario", manager}, {"rescopo", admin_list}, {"Acesso", int16_t{1}}});

    auto& menus = *main_->Menu();
    const Variant everybody = Variant::null();
    option(menus, "In\xc3\xad" "cio", "/", kTopMenu, everybody, 1);
    option(menus, "Agenda", "/agenda", kTopMenu, everybody, 2);
    option(menus, "Sess\xc3\xa3o", "/session", kTopMenu, everybody, 3);
    const int32_t admin = option(menus, "Administra\xc3\xa7\xc3\xa3o", "", kTopMenu, Variant(admin_list), 4);
    option(menus, "Itens do banco", "/itens", admin, Variant(admin_list), 1);
  }

  // A menu option through Menus; its id.
  int32_t option(nexolum::Menus& menus, const std::string& name, const std::string& link, int32_t parent,
                 const Variant& list, int32_t order) {
    const std::string said = menus.Cadastrar_Opcao(name, link, parent, list, order);
    if (said != "0") nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane.Demo", said);
    return first_id(conn_, "SELECT MAX(id) AS id FROM TX_Menu WHERE rEscopo = ?", {Variant(parent)});
  }

  std::string password_;
  std::shared_ptr<nexolum::CMain> main_;
  std::shared_ptr<CRM> crm_;
  nexolum::Conn& conn_;
  nexolum::Base& base_;
};

}  // namespace

void write_demo_data(const std::string& connection_string, const std::string& password) {
  std::exception_ptr failure;
  // A thread of its own: its per-thread objects end with it, before the server starts.
  std::thread writer([&] {
    try {
      auto context = nexolum::host::make_request();
      context->application()->SetValue("dataconn_ConnectionString", connection_string);
      context->application()->SetValue("dataconn_Database", 1);
      context->application()->SetValue("dataconn_ConnectionTimeout", 30);
      context->application()->SetValue("dataconn_CommandTimeout", 30);
      nexolum::host::ContextScope in_request(context);
      DemoWriter(password).write();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  writer.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quorvane::serve
