// The demonstration data that `quorvane serve` writes into the embedded database it creates on
// its first start, so that a new user can log in and see the CRM work.
//
// Two log-ins share the demonstration password (a setting, see settings.h):
//   GERENTE   Helena Duarte, in the group "Vendas"; sees the members of the groups below it and
//             every menu option, "Administração" included
//   VENDEDOR  Rui Tavares, in the group "Equipe Centro" below "Vendas"; "Administração" is
//             closed to him
// What the components can write is written through them: the city of the users' addresses
// (Cadastrar_Cidade), the groups (GrupoUsuarios.Cadastrar_Grupo), the users with their persons,
// addresses, password digests and memberships (Cadastrar_Vendedor) and the menu options
// (Menus.Cadastrar_Opcao). What no operation writes goes into its tables through the thread's
// table record sets: the object list of the administration options with its rights, and one
// row of the seller register (another application's table, which neither library writes) with
// an empty seller password, the one the log-in asks for by default.
// Then the sales data of both sellers: companies, contacts, deals and activities (demo_sales.h).
#pragma once

#include <string>

namespace quorvane::serve {

// Log-ins of the demonstration users.
inline constexpr const char* kDemoManager = "GERENTE";
inline constexpr const char* kDemoSeller = "VENDEDOR";

// Writes the demonstration data into the database of `connection_string` (a new one), on a
// thread of its own. Raises ComError when a component refuses.
void write_demo_data(const std::string& connection_string, const std::string& password);

}  // namespace quorvane::serve
