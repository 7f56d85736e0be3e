// A deal: with "empresa" (a company the user may see) the form of a new deal of the user
// (Cadastrar_Negocio); with "oid" (a deal the user may see) its status (Negocio_Status), elapsed
// days (Diadecorrido), its form (Alterar_Negocio), the forms of its outcome (/desfecho) and its
// activities (/atividade). What the form does not show (the deal's referrer, product classes
// other than those it offers) is saved back as it was.

requireOption("/negocios");

var crm = pageCRM();
var PRODUCT_CLASSES = "CLASSEPRODUTO";
var LOSS_REASONS = "MOTIVOPERDA";

var oid = intValue(Request.QueryString("oid"));
var deal;
if (Request.QueryString("oid") !== undefined) {
  requireVisible(oid, visibleDeals());
  deal = storedDeal(oid);
} else {
  var newFor = intValue(Request.QueryString("empresa"));
  requireVisible(newFor, visibleCompanies());
  deal = { company: newFor, companyName: queryValue("SELECT nome FROM item WHERE oid = " + newFor, "nome"), classes: [] };
}
var classes = choices(categoriesOf(PRODUCT_CLASSES));
var contacts = contactsOf(deal.company);
var said;

if (isPost()) {
  deal = postedDeal(deal);
  said = refusal(deal) || save(deal);
}

function storedDeal(oid) {
  var rs = query("SELECT n.rPessoa, n.rContato, n.DataProvavel, n.ValorProvavel, n.rIndicador, n.Fechamento, n.rMotivo, i.nome, i.observacao, " +
                 "e.nome AS empresa, v.nome AS vendedor FROM crm_pos_negocio n JOIN item i ON i.oid = n.Oid " +
                 "LEFT JOIN item e ON e.oid = n.rPessoa LEFT JOIN item v ON v.oid = n.rVendedor WHERE n.Oid = " + oid);
  var d = { company: rs.Collect("rPessoa"), companyName: rs.Collect("empresa"), seller: rs.Collect("vendedor"),
            nome: rs.Collect("nome"), contact: rs.Collect("rContato"), data: rs.Collect("DataProvavel"),
            valor: rs.Collect("ValorProvavel"), referrer: rs.Collect("rIndicador"), observacao: rs.Collect("observacao"),
            fechamento: rs.Collect("Fechamento"), motivo: rs.Collect("rMotivo"), classes: [] };
  rs.Close();
  var rows = queryRows("SELECT rClasseProduto FROM CRM_CLASSEPRODUTOS_NEGOCIO WHERE rNegocio = " + oid, ["rClasseProduto"]);
  for (var i = 0; i < rows.length; i++) d.classes.push(rows[i].rClasseProduto);
  return d;
}

function offers(list, value) {
  for (var i = 0; i < list.length; i++) if (list[i].value === value) return true;
  return false;
}

function postedDeal(stored) {
  var d = {};
  for (var name in stored) d[name] = stored[name];
  if (oid === undefined) d.nome = formText("NOME");
  d.contact = intValue(Request.Form("rContato"));
  d.data = formText("DATAPROVAVEL");
  d.valorText = formText("ValorProvavel");
  d.observacao = formText("Observacao");
  var ticked = intList(Request.Form("codClasseProdutos"));
  // The classes the form offers are as ticked; the others it cannot show stay.
  d.classes = [];
  for (var k = 0; k < stored.classes.length; k++) if (!offers(classes, stored.classes[k])) d.classes.push(stored.classes[k]);
  for (var i = 0; i < ticked.length; i++) if (offers(classes, ticked[i]) && d.classes.indexOf(ticked[i]) < 0) d.classes.push(ticked[i]);
  return d;
}

function refusal(d) {
  if (oid === undefined && !d.nome) return "Informe o nome do neg\u00f3cio.";
  if (!contacts.length) return "Cadastre primeiro um contato desta empresa.";
  if (!offers(choices(contacts), d.contact)) return "Escolha o contato.";
  if ((d.data !== "" || oid !== undefined) && dateValue(d.data) === undefined) return "Informe a data prevista como dd/mm/aaaa.";
  if (d.valorText !== "" && !isNumberText(d.valorText)) return "Informe o valor previsto como um n\u00famero.";
  return undefined;
}

function save(d) {
  var value = d.valorText === "" ? 0 : crm.FormataNumero(d.valorText);
  var date = d.data === "" ? "" : dateValue(d.data);
  if (oid === undefined) {
    var created = crm.Cadastrar_Negocio(d.company, d.contact, currentSeller(), date, d.classes.join(", "), 0, d.observacao, d.nome,
                                        value, ref(0));
    if (typeof created !== "number") return created;
    Response.Redirect(url("/negocio", { oid: created }));
  }
  // Alterar_Negocio writes the referrer too (0 for none): the stored one goes back.
  crm.Alterar_Negocio(oid, d.contact, currentSeller(), date, d.classes.join(", "), d.referrer || 0, d.observacao, value, ref(0));
  Response.Redirect(url("/negocio", { oid: oid, salvo: 1 }));
}

function dealForm(d) {
  formStart(url("/negocio", oid === undefined ? { empresa: d.company } : { oid: oid }), "record deal");
  if (oid === undefined) textField("Nome", "NOME", d.nome);
  selectField("Contato", "rContato", choices(contacts), d.contact);
  dateField("Fechamento previsto", "DATAPROVAVEL", d.data);
  textField("Valor previsto", "ValorProvavel", d.valorText !== undefined ? d.valorText : (d.valor === undefined ? "" : money(d.valor)));
  checkBoxes("Classes de produtos", "codClasseProdutos", classes, d.classes);
  textArea("Observa\u00e7\u00e3o", "Observacao", d.observacao);
  submitButton(oid === undefined ? "Cadastrar neg\u00f3cio" : "Salvar");
  formEnd();
}

// The forms that close, lose or reopen the deal, as its status allows.
function outcomeForms(status) {
  out('<h2>Desfecho</h2>');
  if (status !== "Aberto") {
    formStart("/desfecho", "outcome reopen");
    hiddenField("negocio", oid);
    hiddenField("acao", "reabrir");
    submitButton("Reabrir o neg\u00f3cio");
    formEnd();
    return;
  }
  var today = crm.DataAgora(false);
  formStart("/desfecho", "outcome close");
  hiddenField("negocio", oid);
  hiddenField("acao", "fechar");
  dateField("Fechado em", "DATAFECHAMENTO", today);
  textField("Valor do fechamento", "ValorFechamento", money(deal.valor));
  submitButton("Fechar o neg\u00f3cio");
  formEnd();
  formStart("/desfecho", "outcome lose");
  hiddenField("negocio", oid);
  hiddenField("acao", "perder");
  dateField("Perdido em", "DATAPERDA", today);
  selectField("Motivo", "RMOTIVO", choices(categoriesOf(LOSS_REASONS)));
  textArea("Observa\u00e7\u00e3o", "Observacao", deal.observacao);
  submitButton("Perder o neg\u00f3cio");
  formEnd();
}

function activitiesPart() {
  out('<h2>Atividades</h2><table id="activities"><thead><tr><th>Data</th><th>Assunto</th><th>Tipo</th><th>Contato</th>',
      '<th>Observa\u00e7\u00e3o</th><th>Pr\u00f3ximo contato</th></tr></thead><tbody>');
  var rs = query("SELECT a.OID, a.DATA, i.nome, t.nome AS tipo, c.nome AS contato, a.OBSERVACAO, a.PROXIMOCONTATO " +
                 "FROM crm_atividade a JOIN item i ON i.oid = a.OID LEFT JOIN item t ON t.oid = a.RATIVIDADE " +
                 "LEFT JOIN item c ON c.oid = a.RCONTATO WHERE a.RNEGOCIOPOSSIVEL = " + oid + " ORDER BY a.DATA DESC, a.OID DESC");
  rows(rs, '<tr><td>{DATA}</td><td class="name"><a href="/atividade?oid={OID}">{nome}</a></td><td>{tipo}</td><td>{contato}</td>' +
           '<td>{OBSERVACAO}</td><td>{PROXIMOCONTATO}</td></tr>');
  rs.Close();
  out('</tbody></table><h3>Nova atividade</h3>');
  activityForm(oid, contacts, { data: crm.DataAgora(false), contact: deal.contact }, nextSellers());
}

page(oid === undefined ? "Novo neg\u00f3cio" : deal.nome, function () {
  formScripts();
  if (said) message(said);
  else if (Request.QueryString("salvo")) out('<p class="status" id="saved">Neg\u00f3cio salvo.</p>');
  out('<p>Empresa: <a id="company" href="', esc(url("/empresa", { oid: deal.company })), '">', esc(deal.companyName), '</a>');
  if (oid === undefined) {
    out('</p>');
    dealForm(deal);
    return;
  }
  var status = crm.Negocio_Status(oid);
  out(' \u00b7 Vendedor: <span id="seller">', esc(deal.seller), '</span> <a href="', esc(url("/vendedor", { negocio: oid })),
      '">Mudar vendedor</a></p><p>Situa\u00e7\u00e3o: <strong id="status">', esc(status), '</strong> \u00b7 ',
      '<span id="days">', esc(crm.Diadecorrido(oid)), '</span> \u00b7 Previs\u00e3o: <span id="expected">',
      esc(crm.Fechamento_Previsto(deal.fechamento, deal.data, deal.motivo)), '</span></p>');
  dealForm(deal);
  outcomeForms(status);
  activitiesPart();
});
