// A contact of a company the user may see: a post without "oid" registers a new one
// (Cadastrar_Contato), one with "oid" changes the contact's name and role at the company
// (Alterar_Contato); the form shows one contact of the company.

requireOption("/empresas");

var crm = pageCRM();
var company = intValue(isPost() ? Request.Form("empresa") : Request.QueryString("empresa"));
requireVisible(company, visibleCompanies());
var oid = intValue(isPost() ? Request.Form("oid") : Request.QueryString("oid"));
var contact = oid === undefined ? undefined : contactOf(oid);
if ((isPost() ? Request.Form("oid") : Request.QueryString("oid")) !== undefined && !contact) notFound();
var roles = queryRows("SELECT oid, nome FROM cargo_r ORDER BY nome", ["oid", "nome"]);
var said;

// The contact `oid` of the company, {nome, cargo}; undefined when it is not one of its contacts.
function contactOf(oid) {
  var contacts = contactsOf(company);
  for (var i = 0; i < contacts.length; i++) if (contacts[i].oid === oid) return contacts[i];
  return undefined;
}

function isRole(role) {
  for (var i = 0; i < roles.length; i++) if (roles[i].oid === role) return true;
  return false;
}

if (isPost()) {
  var name = formText("NOMECONTATO");
  var role = intValue(Request.Form("CARGO"));
  if (!name) said = "Informe o nome do contato.";
  else if (!isRole(role)) said = "Escolha o cargo do contato.";
  else {
    if (contact) crm.Alterar_Contato(ref(oid), currentSeller(), name, role, company);
    else crm.Cadastrar_Contato(currentSeller(), name, role, company);
    Response.Redirect(url("/empresa", { oid: company }));
  }
  contact = { nome: name, cargo: role };
}

page(contact && contact.nome ? contact.nome : "Novo contato", function () {
  if (said) message(said);
  formStart("/contato", "record contact");
  hiddenField("empresa", company);
  if (oid !== undefined) hiddenField("oid", oid);
  textField("Nome", "NOMECONTATO", contact ? contact.nome : "");
  selectField("Cargo", "CARGO", choices(roles), contact ? contact.cargo : undefined);
  submitButton("Salvar");
  formEnd();
  out('<p><a href="', esc(url("/empresa", { oid: company })), '">Voltar para a empresa</a></p>');
});
