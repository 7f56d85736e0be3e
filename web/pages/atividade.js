// An activity of a deal the user may see: a post without "oid" records a new one
// (Cadastrar_Atividade), one with "oid" changes it (Alterar_Atividade); the form shows one
// activity.

requireOption("/negocios");

var crm = pageCRM();
var oid = intValue(isPost() ? Request.Form("oid") : Request.QueryString("oid"));
var hasOid = (isPost() ? Request.Form("oid") : Request.QueryString("oid")) !== undefined;
var stored = oid === undefined ? undefined : storedActivity(oid);
if (hasOid && !stored) notFound();
var deal = stored ? stored.deal : intValue(Request.Form("negocio"));
requireVisible(deal, visibleDeals());
var company = queryValue("SELECT rPessoa FROM crm_pos_negocio WHERE Oid = " + deal, "rPessoa");
var contacts = contactsOf(company);
var activity = stored || {};
var sellers = nextSellers(stored && stored.nextSeller);
var said;

function storedActivity(oid) {
  var rs = query("SELECT a.RNEGOCIOPOSSIVEL, a.RATIVIDADE, a.RCONTATO, a.DATA, a.OBSERVACAO, a.PROXIMOCONTATO, a.RPROXIMAATIVIDADE, " +
                 "a.RPROXIMOVENDEDOR, i.nome FROM crm_atividade a JOIN item i ON i.oid = a.OID WHERE a.OID = " + oid);
  var a = rs.EOF ? undefined : {
    oid: oid, deal: rs.Collect("RNEGOCIOPOSSIVEL"), nome: rs.Collect("nome"), kind: rs.Collect("RATIVIDADE"),
    contact: rs.Collect("RCONTATO"), data: rs.Collect("DATA"), observacao: rs.Collect("OBSERVACAO"),
    next: rs.Collect("PROXIMOCONTATO"), nextKind: rs.Collect("RPROXIMAATIVIDADE"), nextSeller: rs.Collect("RPROXIMOVENDEDOR") };
  rs.Close();
  return a;
}

function among(list, value) {
  for (var i = 0; i < list.length; i++) if (list[i].oid === value) return true;
  return false;
}

function posted() {
  return { oid: stored ? oid : undefined, nome: stored ? stored.nome : formText("NOME"), kind: intValue(Request.Form("RATIVIDADE")),
           data: formText("DATA"), contact: intValue(Request.Form("rContato")), observacao: formText("Observacao"),
           next: formText("PROXIMOCONTATO"), nextKind: intValue(Request.Form("RPROXIMAATIVIDADE")),
           nextSeller: intValue(Request.Form("RPROXIMOVENDEDOR")) };
}

function refusal(a) {
  var kinds = categoriesOf(ACTIVITY_KINDS);
  if (!a.nome) return "Informe o assunto da atividade.";
  if (!among(kinds, a.kind)) return "Escolha o tipo da atividade.";
  if (dateValue(a.data) === undefined) return "Informe a data da atividade como dd/mm/aaaa.";
  if (!among(contacts, a.contact)) return "Escolha o contato.";
  if (a.next !== "" && dateValue(a.next) === undefined) return "Informe o pr\u00f3ximo contato como dd/mm/aaaa.";
  if (a.nextKind !== undefined && !among(kinds, a.nextKind)) return "Escolha o tipo da pr\u00f3xima atividade.";
  if (a.nextSeller !== undefined && !among(sellers, a.nextSeller)) return "Escolha o vendedor da pr\u00f3xima atividade.";
  return undefined;
}

// A follow-up value: null when the form leaves it out.
function orNull(value) {
  return value === undefined || value === "" ? null : value;
}

function save(a) {
  var next = orNull(a.next === "" ? undefined : dateValue(a.next));
  if (stored) {
    crm.Alterar_Atividade(company, deal, currentSeller(), a.contact, dateValue(a.data), next, oid, a.observacao, a.kind,
                          orNull(a.nextKind), orNull(a.nextSeller));
  } else {
    crm.Cadastrar_Atividade(company, deal, a.kind, currentSeller(), a.contact, dateValue(a.data), a.observacao, next,
                            orNull(a.nextKind), new Date(), a.nome, orNull(a.nextSeller));
  }
  Response.Redirect(url("/negocio", { oid: deal }));
}

if (isPost()) {
  activity = posted();
  said = refusal(activity);
  if (!said) save(activity);
}

page(activity.nome || "Nova atividade", function () {
  formScripts();
  if (said) message(said);
  activityForm(deal, contacts, activity, sellers);
  out('<p><a href="', esc(url("/negocio", { oid: deal })), '">Voltar ao neg\u00f3cio</a></p>');
});
