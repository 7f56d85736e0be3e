// Fixtures of the menu tests: a page on a fresh thread (its own Conn and Menus, as a new thread
// of the host would have), what the page wrote, and rows of options, users, groups and rights
// written straight into the database.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../support/fixtures.h"
#include "nexolum/main/cmain.h"
#include "nexolum/host/inprocess.h"
#include "nexolum/web/menus.h"

namespace nexolum::testing {

// What a page holds during a request: a CMain, the thread's Conn (opened) and Menus.
struct MenuPage {
  explicit MenuPage(const TestDatabase& db)
      : request(db), main(make_cmain()), conn(main->CConn()), menus(main->Menu()) {
    conn->ConfigureConn(true);
    conn->OpenConn();
  }
  // Everything the request's response received so far.
  std::string output() {
    return std::dynamic_pointer_cast<host::InProcessResponse>(request.context().Response())->text();
  }
  RequestScope request;
  CMainRef main;
  ConnRef conn;
  MenusRef menus;
};

// Runs `body` on a new thread with a page on `db`; an exception that escapes it fails the test.
inline void on_menu_thread(const TestDatabase& db, const std::function<void(MenuPage&)>& body) {
  on_new_thread([&] {
    MenuPage page(db);
    body(page);
  });
}

inline std::string sql_number(const std::optional<int32_t>& n) { return n ? std::to_string(*n) : "NULL"; }
inline std::string sql_text(const std::optional<std::string>& s) {
  if (!s) return "NULL";
  std::string q = "'";
  for (char c : *s) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// One TX_Menu row.
struct OptionRow {
  int32_t id;
  std::optional<std::string> nome;
  std::optional<std::string> link;
  int32_t parent;
  std::optional<int32_t> ordem;
  std::optional<int32_t> list;
};

inline void add_options(const TestDatabase& db, const std::vector<OptionRow>& rows) {
  std::string sql;
  for (const OptionRow& r : rows) {
    sql += "INSERT INTO TX_Menu (id, Nome, Link, rEscopo, Ordem, rListadeObjetos) VALUES (" + std::to_string(r.id) +
           ", " + sql_text(r.nome) + ", " + sql_text(r.link) + ", " + std::to_string(r.parent) + ", " +
           sql_number(r.ordem) + ", " + sql_number(r.list) + ");";
  }
  exec_sql(db, sql);
}

// An object list contained in `container` (7: none).
inline void add_list(const TestDatabase& db, int32_t oid, int32_t container = 7) {
  exec_sql(db, "INSERT INTO listadeobjetos (oid, especificacao, rdominio) VALUES (" + std::to_string(oid) +
                   ", 'select oid, nome from item', " + std::to_string(container) + ")");
}

inline void add_item(const TestDatabase& db, int32_t oid, int32_t cid, const std::string& nome) {
  exec_sql(db, "INSERT INTO item (OID, CID, RESCOPO, NOME) VALUES (" + std::to_string(oid) + ", " +
                   std::to_string(cid) + ", 7, " + sql_text(nome) + ")");
}

// A login user (an item of class 65 and a usuario row).
inline void add_user(const TestDatabase& db, int32_t oid) {
  add_item(db, oid, 65, "USUARIO" + std::to_string(oid));
  exec_sql(db, "INSERT INTO usuario (OID, SENHA) VALUES (" + std::to_string(oid) + ", '')");
}

// A user group (an item of class 18) with `members` in it.
inline void add_group(const TestDatabase& db, int32_t oid, const std::vector<int32_t>& members) {
  add_item(db, oid, 18, "Grupo " + std::to_string(oid));
  static int next_link = 800000;
  for (int32_t m : members) {
    exec_sql(db, "INSERT INTO agrupamento (OID, RPAPEL, RGRUPO, RITEM) VALUES (" + std::to_string(next_link++) +
                     ", 26735, " + std::to_string(oid) + ", " + std::to_string(m) + ")");
  }
}

// The person `person` is linked to the user `user` (communication record of type 1121).
inline void link_person(const TestDatabase& db, int32_t person, int32_t user) {
  static int next_link = 900000;
  exec_sql(db, "INSERT INTO comunicacao (OID, RITEM, RTIPO, RENDERECO, VALOR) VALUES (" +
                   std::to_string(next_link++) + ", " + std::to_string(person) + ", 1121, " + std::to_string(user) +
                   ", '')");
}

// The holder (user, group or the general entry 1) has `acesso` (nullopt: Null) on the list.
inline void add_right(const TestDatabase& db, int32_t holder, int32_t list, std::optional<int32_t> acesso) {
  exec_sql(db, "INSERT INTO permissao (rusuario, rescopo, Acesso) VALUES (" + std::to_string(holder) + ", " +
                   std::to_string(list) + ", " + sql_number(acesso) + ")");
}

}  // namespace nexolum::testing
