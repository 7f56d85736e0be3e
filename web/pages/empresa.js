// A company: its form (without "oid" a new company, registered for the user with
// Cadastrar_Empresa; with "oid" one the user may see, changed with Alterar_Empresa), with the
// classification tree (Montar_Arv_Classif) and the additional-data fields; then its contacts and
// the way to its deals.

requireOption("/empresas");

var crm = pageCRM();
var COMPANY_CLASS = 46;  // companies: the kind of item of their fields, the root of their classifications
var VISIBLE_FIELDS = 1;
var REGISTRATIONS = [{ value: 2127, text: "Prospect" }, { value: 2121, text: "Cliente" }];

var oid = intValue(Request.QueryString("oid"));
if (Request.QueryString("oid") !== undefined) requireVisible(oid, visibleCompanies());

var offered = offeredCategories();
var definitions = additionalDefinitions(COMPANY_CLASS, VISIBLE_FIELDS);
var company = oid === undefined ? { classif: [], registration: REGISTRATIONS[0].value } : storedCompany(oid);
var said;

if (isPost()) {
  company = postedCompany(company);
  var additional = postedAdditional(definitions);
  said = refusal(company) || additional.error;
  if (!said) {
    try {
      said = oid === undefined ? register(company, additional.values) : change(company, additional.values);
    } catch (e) {
      if (e.number !== 1001) throw e;
      said = e.description;
    }
  }
}

// Every category of the classification tree: the first level below the root (OIDs above
// 100000) and everything below it.
function offeredCategories() {
  var all = [];
  var level = queryRows("SELECT oid FROM categoria_r WHERE rsuper = " + COMPANY_CLASS + " AND oid > 100000", ["oid"]);
  while (level.length) {
    var oids = [];
    for (var i = 0; i < level.length; i++) oids.push(level[i].oid);
    all = all.concat(oids);
    level = queryRows("SELECT oid FROM categoria_r WHERE rsuper IN (" + oids.join(", ") + ")", ["oid"]);
  }
  return all;
}

function storedCompany(oid) {
  var rs = query("SELECT j.nome, j.razaosocial, i.observacao, i.criadopor, v.nome AS vendedor, e.rcidade, e.cep, e.bairro, " +
                 "e.complemento, e.numero, e.rua FROM PessoaJuridica_r j JOIN item i ON i.oid = j.oid JOIN item v ON v.oid = i.criadopor " +
                 "LEFT JOIN endereco e ON e.ritem = j.oid WHERE j.oid = " + oid);
  var c = { classif: [] };
  if (!rs.EOF) {
    c = { nome: rs.Collect("nome"), razaosocial: rs.Collect("razaosocial"), observacao: rs.Collect("observacao"),
          seller: rs.Collect("vendedor"), city: rs.Collect("rcidade"), cep: rs.Collect("cep"), bairro: rs.Collect("bairro"),
          complemento: rs.Collect("complemento"), numero: rs.Collect("numero"), rua: rs.Collect("rua"), classif: [] };
  }
  rs.Close();
  var registration = queryValue("SELECT rcategoria FROM classificacao WHERE ritem = " + oid + " AND rcategoria IN (2121, 2127)", "rcategoria");
  c.registration = registration;
  if (offered.length) {
    var rows = queryRows("SELECT rcategoria FROM classificacao WHERE ritem = " + oid + " AND rcategoria IN (" + offered.join(", ") + ")", ["rcategoria"]);
    for (var i = 0; i < rows.length; i++) c.classif.push(rows[i].rcategoria);
  }
  return c;
}

function postedCompany(stored) {
  var ticked = intList(Request.Form("classif"));
  var classif = [];
  for (var i = 0; i < ticked.length; i++) if (offered.indexOf(ticked[i]) >= 0 && classif.indexOf(ticked[i]) < 0) classif.push(ticked[i]);
  return { nome: formText("NOME"), razaosocial: formText("RAZAOSOCIAL"), observacao: formText("Observacao"),
           seller: stored.seller, city: intValue(Request.Form("CIDADE")), cep: formText("CEP"), bairro: formText("BAIRRO"),
           complemento: formText("Complemento"), numero: formText("Numero"), rua: formText("Rua"), classif: classif,
           registration: oid === undefined ? intValue(Request.Form("CATEGORIA_CADASTRO")) : stored.registration, before: stored.classif };
}

// What is missing or wrong in the form; undefined when nothing is.
function refusal(c) {
  if (!c.nome) return "Informe o nome da empresa.";
  if (c.city === undefined || queryValue("SELECT COUNT(*) AS n FROM cidade WHERE oid = " + c.city, "n") === 0) return "Escolha a cidade.";
  if (oid === undefined && c.registration !== 2127 && c.registration !== 2121) return "Escolha o tipo de cadastro.";
  return undefined;
}

function register(c, values) {
  var created = crm.Cadastrar_Empresa(c.razaosocial, currentSeller(), c.observacao, c.nome, c.city, c.cep, c.bairro,
                                      c.complemento, c.numero, c.rua, c.registration);
  var company = intValue(created);
  if (company === undefined) return created || "A empresa n\u00e3o p\u00f4de ser cadastrada.";
  for (var i = 0; i < c.classif.length; i++) crm.Cadastrar_Classificacao(company, c.classif[i]);
  return saveAdditional(company, values) || Response.Redirect(url("/empresa", { oid: company, salvo: 1 }));
}

function change(c, values) {
  crm.Alterar_Empresa(ref(oid), c.razaosocial, currentSeller(), c.observacao, c.nome, c.city, c.cep, c.bairro,
                      c.complemento, c.numero, c.rua);
  var removed = [];
  for (var i = 0; i < c.before.length; i++) if (c.classif.indexOf(c.before[i]) < 0) removed.push(c.before[i]);
  if (removed.length) crm.NexConn.Conex.Execute("DELETE FROM classificacao WHERE ritem = " + oid + " AND rcategoria IN (" + removed.join(", ") + ")");
  for (var k = 0; k < c.classif.length; k++) if (c.before.indexOf(c.classif[k]) < 0) crm.Cadastrar_Classificacao(oid, c.classif[k]);
  return saveAdditional(oid, values) || Response.Redirect(url("/empresa", { oid: oid, salvo: 1 }));
}

function cities() {
  return queryRows("SELECT c.oid, i.nome FROM cidade c, item_r i WHERE i.oid = c.oid ORDER BY i.nome", ["oid", "nome"]);
}

function registrationName(category) {
  for (var i = 0; i < REGISTRATIONS.length; i++) if (REGISTRATIONS[i].value === category) return REGISTRATIONS[i].text;
  return "";
}

function companyForm() {
  formStart(url("/empresa", oid === undefined ? {} : { oid: oid }), "record company");
  textField("Nome", "NOME", company.nome);
  textField("Raz\u00e3o social", "RAZAOSOCIAL", company.razaosocial);
  if (oid === undefined) selectField("Cadastro", "CATEGORIA_CADASTRO", REGISTRATIONS, company.registration);
  selectField("Cidade", "CIDADE", choices(cities()), company.city);
  textField("Rua", "Rua", company.rua);
  textField("N\u00famero", "Numero", company.numero);
  textField("Complemento", "Complemento", company.complemento);
  textField("Bairro", "BAIRRO", company.bairro);
  textField("CEP", "CEP", company.cep);
  textArea("Observa\u00e7\u00e3o", "Observacao", company.observacao);
  out('<fieldset class="tree" id="classification"><legend>Classifica\u00e7\u00e3o</legend>');
  crm.cPessoaJuridica.Montar_Arv_Classif("classif", 5, company.classif.join(","));
  out('</fieldset><fieldset id="additional"><legend>Dados adicionais</legend>');
  crm.Aditivo_Escrever_Item(COMPANY_CLASS, VISIBLE_FIELDS, oid || 0);
  out('</fieldset>');
  submitButton(oid === undefined ? "Cadastrar" : "Salvar");
  formEnd();
}

function contactsPart() {
  var roles = queryRows("SELECT oid, nome FROM cargo_r ORDER BY nome", ["oid", "nome"]);
  var roleNames = {};
  for (var r = 0; r < roles.length; r++) roleNames[roles[r].oid] = roles[r].nome;
  out('<h2>Contatos</h2><table id="contacts"><thead><tr><th>Nome</th><th>Cargo</th></tr></thead><tbody>');
  var contacts = contactsOf(oid);
  for (var i = 0; i < contacts.length; i++) {
    var c = contacts[i];
    out('<tr><td class="name"><a href="', esc(url("/contato", { oid: c.oid, empresa: oid })), '">', esc(c.nome), '</a></td><td>',
        esc(roleNames[c.cargo]), '</td></tr>');
  }
  out('</tbody></table><h3>Novo contato</h3>');
  formStart("/contato", "contact");
  hiddenField("empresa", oid);
  textField("Nome", "NOMECONTATO", "");
  selectField("Cargo", "CARGO", choices(roles));
  submitButton("Cadastrar contato");
  formEnd();
}

page(oid === undefined ? "Nova empresa" : company.nome, function () {
  formScripts();
  if (said) message(said);
  else if (Request.QueryString("salvo")) out('<p class="status" id="saved">Empresa salva.</p>');
  if (oid !== undefined) {
    out('<p>', esc(registrationName(company.registration)), ' de <span id="seller">', esc(company.seller), '</span> ',
        '<a href="', esc(url("/vendedor", { empresa: oid })), '">Mudar vendedor</a> \u00b7 ',
        '<a href="', esc(url("/negocios", { empresa: oid })), '">Neg\u00f3cios</a> \u00b7 ',
        '<a href="', esc(url("/negocio", { empresa: oid })), '">Novo neg\u00f3cio</a></p>');
  }
  companyForm();
  if (oid !== undefined) contactsPart();
});
