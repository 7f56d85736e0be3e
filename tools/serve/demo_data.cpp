/*
 * Builds a small working CRM database in one pass: groups, a city, two sellers, a menu and then
 * their sales records. write_demo_data sets up an in-process request on a separate thread, and
 * DemoWriter does the writing inside it. Each step returns OIDs that later steps need, so the
 * order in write() is part of the logic. Most writes go through component operations whose results
 * are checked or read back by query; the rest are plain rows added over the same connection.
 */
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
#include "demo_rows.h"
#include "demo_sales.h"
#include "quorvane/crm/crm.h"

namespace quorvane::serve {
namespace {

using demo::add_row;
using demo::first_id;
using nexolum::Variant;

// Fixed OIDs and class ids of the store.
constexpr int32_t kSystem = 7;         // the system user, and the root scope
constexpr int32_t kGeneralEntry = 1;   // its rights apply to everybody
constexpr int32_t kTopMenu = 7;

class DemoWriter {
 public:
  // conn_ and base_ are references obtained from crm_, so crm_ must stay declared before them:
  // members are initialised in declaration order, whatever the order of this list.
  explicit DemoWriter(const std::string& password)
      : password_(password),
        main_(std::dynamic_pointer_cast<nexolum::CMain>(nexolum::CreateObject("Nexolum.CMain"))),
        crm_(std::dynamic_pointer_cast<CRM>(nexolum::CreateObject("Quorvane.CRM"))),
        conn_(*crm_->NexConn()),
        base_(*crm_->NexBase()) {}

  // Parents come before children: the team needs the OID of the sales group, both users need the
  // city and a group, and the menu needs the manager's log-in. The connection stays open until the
  // sales data, written through the same CRM object, is complete.
  void write() {
    conn_.OpenConn();
    const int32_t sales = group("Vendas", kSystem, "Gerência de vendas");
    const int32_t team = group("Equipe Centro", sales, "Vendedores da loja do centro");
    DemoPeople people;
    people.city = city("S\xc3\xa3o Paulo");
    const Seller manager = user("Helena Duarte", kDemoManager, sales, people.city);
    people.manager = manager.person;
    people.seller = user("Rui Tavares", kDemoSeller, team, people.city).person;
    add_row(conn_, "vendedocad", {{"codVend", 1}, {"senhaven", ""}, {"nome", "Equipe de vendas"},
                                  {"rpessoa", Variant::null()}, {"relaciona", ""}, {"codger", Variant::null()}});
    menu(manager.user);
    write_demo_sales(*crm_, people);
    conn_.CloseConn();
  }

 private:
  // A user group below `parent`, through GrupoUsuarios; its OID.
  int32_t group(const std::string& name, int32_t parent, const std::string& note) {
    // The new OID is read back by name. MAX(oid) settles on the highest one if the name occurs
    // more than once.
    crm_->cGrupoUsuarios()->Cadastrar_Grupo(kSystem, name, parent, note);
    return first_id(conn_, "SELECT MAX(oid) AS id FROM item_r WHERE cid = 18 AND nome = ?", {Variant(name)});
  }

  // The city of the users' addresses, through Cadastrar_Cidade; its OID.
  int32_t city(const std::string& name) {
    crm_->Cadastrar_Cidade(Variant::null(), Variant("11"), "", Variant(name), Variant(kSystem));
    return first_id(conn_, "SELECT MAX(oid) AS id FROM item_r WHERE cid = 19 AND nome = ?", {Variant(name)});
  }

  // The two ids are not interchangeable: menu rights refer to the user, while DemoPeople carries
  // the person.
  struct Seller {
    int32_t user;    // the log-in user
    int32_t person;  // the person, whom the deals and companies name as their seller
  };

  // A seller who logs in as `login`, member of `group`, through Cadastrar_Vendedor.
  Seller user(const std::string& name, const std::string& login, int32_t group, int32_t city) {
    Variant login_text(login);
    Variant person;
    // The call reports refusal by returning false and hands the new person back through `person`,
    // which is read only after success.
    if (!crm_->Cadastrar_Vendedor(Variant(name), Variant("Rua da Consola\xc3\xa7\xc3\xa3o"), Variant("100"), Variant(""),
                                  Variant("Centro"), Variant("01301-000"), Variant(city), Variant(std::to_string(group)),
                                  login_text, Variant(password_), Variant(kSystem), person, Variant(), "")) {
      nexolum::RaiseError(nexolum::err::kBusinessRule, "Quorvane.Demo", "the seller " + login + " was not registered");
    }
    // The user row is looked up by the log-in, such as GERENTE, because usuario_r.nome holds that
    // and not the full name.
    return {first_id(conn_, "SELECT oid AS id FROM usuario_r WHERE nome = ?", {login_text}), nexolum::to_long(person)};
  }

  // The menu: everybody's options, and "Administração", closed to everybody but `manager` by
  // the rights on its object list.
  void menu(int32_t manager) {
    // One object list serves both administration options. It gets two rights rows: access 0 for
    // the general entry and access 1 for the manager, so the manager's own row is what opens it.
    const int32_t admin_list = base_.Gerar_Oid();
    add_row(conn_, "listadeobjetos", {{"oid", admin_list}, {"especificacao", ""}, {"rdominio", kSystem}});
    add_row(conn_, "permissao", {{"rusuario", kGeneralEntry}, {"rescopo", admin_list}, {"Acesso", int16_t{0}}});
    add_row(conn_, "permissao", {{"rusuario", manager}, {"rescopo", admin_list}, {"Acesso", int16_t{1}}});

    auto& menus = *main_->Menu();
    const Variant everybody = Variant::null();
    // Some literals are split because a hex escape takes in every hex digit after it: unsplit, the
    // "c" of "cio" would become part of \xad.
    option(menus, "In\xc3\xad" "cio", "/", kTopMenu, everybody, 1);
    option(menus, "Empresas", "/empresas", kTopMenu, everybody, 2);
    option(menus, "Neg\xc3\xb3" "cios", "/negocios", kTopMenu, everybody, 3);
    option(menus, "Funil", "/funil", kTopMenu, everybody, 4);
    option(menus, "Agenda", "/agenda", kTopMenu, everybody, 5);
    option(menus, "Sess\xc3\xa3o", "/session", kTopMenu, everybody, 6);
    const int32_t admin = option(menus, "Administra\xc3\xa7\xc3\xa3o", "", kTopMenu, Variant(admin_list), 7);
    option(menus, "Itens do banco", "/itens", admin, Variant(admin_list), 1);
  }

  // A menu option through Menus; its id.
  int32_t option(nexolum::Menus& menus, const std::string& name, const std::string& link, int32_t parent,
                 const Variant& list, int32_t order) {
    // A reply of "0" means success; other text becomes the message of the raised error.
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
    // An exception that left the thread function would end the process, so it is stored here and
    // raised again in the caller after the join.
    try {
      auto context = nexolum::host::make_request();
      context->application()->SetValue("dataconn_ConnectionString", connection_string);
      context->application()->SetValue("dataconn_Database", 1);
      context->application()->SetValue("dataconn_ConnectionTimeout", 30);
      context->application()->SetValue("dataconn_CommandTimeout", 30);
      nexolum::host::ContextScope in_request(context);
      // The writer is a temporary, destroyed at the end of this statement, so it releases its
      // components while the request is still current.
      DemoWriter(password).write();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  writer.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quorvane::serve
