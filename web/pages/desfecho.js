// The outcome of a deal the user may see, posted by the deal page: "fechar" closes it
// (Fechar_Negocio) and keeps the closing value that the form gives, "perder" loses it for a
// reason (Perder_Negocio), "reabrir" opens it again (Estornar_Negocio) and takes the closing
// value away. The CRM's visibility subquery counts a deal as closed by its closing value and its
// elapsed days read it, but no operation writes it: this page writes it into the deal's row.

requireOption("/negocios");

var crm = pageCRM();
var LOSS_REASONS = "MOTIVOPERDA";
var said;

var deal = intValue(Request.Form("negocio"));
requireVisible(isPost() ? deal : undefined, visibleDeals());

// Writes `value` (a number, or null) as the deal's closing value.
function setClosingValue(value) {
  var rs = crm.NexConn.RunSQL("SELECT Oid, ValorFechamento FROM crm_pos_negocio WHERE Oid = " + deal, 2, 3);
  rs.Fields("ValorFechamento").Value = value;
  rs.Update();
  rs.Close();
}

function isReason(reason) {
  var reasons = categoriesOf(LOSS_REASONS);
  for (var i = 0; i < reasons.length; i++) if (reasons[i].oid === reason) return true;
  return false;
}

function close(open) {
  var date = dateValue(Request.Form("DATAFECHAMENTO"));
  var value = formText("ValorFechamento");
  if (!open) return "O neg\u00f3cio n\u00e3o est\u00e1 aberto.";
  if (date === undefined) return "Informe a data do fechamento como dd/mm/aaaa.";
  if (!isNumberText(value)) return "Informe o valor do fechamento como um n\u00famero.";
  crm.Fechar_Negocio(date, deal);
  setClosingValue(crm.FormataNumero(value));
  return undefined;
}

function lose(open) {
  var date = dateValue(Request.Form("DATAPERDA"));
  var reason = intValue(Request.Form("RMOTIVO"));
  if (!open) return "O neg\u00f3cio n\u00e3o est\u00e1 aberto.";
  if (date === undefined) return "Informe a data da perda como dd/mm/aaaa.";
  if (!isReason(reason)) return "Escolha o motivo da perda.";
  crm.Perder_Negocio(date, reason, formText("Observacao"), deal);
  return undefined;
}

function reopen(open) {
  if (open) return "O neg\u00f3cio j\u00e1 est\u00e1 aberto.";
  crm.Estornar_Negocio(deal);
  setClosingValue(null);
  return undefined;
}

var actions = { fechar: close, perder: lose, reabrir: reopen };
var action = actions.hasOwnProperty(Request.Form("acao")) ? actions[Request.Form("acao")] : undefined;
said = action ? action(crm.Negocio_Status(deal) === "Aberto") : "Escolha o que fazer com o neg\u00f3cio.";
if (!said) Response.Redirect(url("/negocio", { oid: deal }));

page("Desfecho do neg\u00f3cio", function () {
  message(said);
  out('<p><a href="', esc(url("/negocio", { oid: deal })), '">Voltar ao neg\u00f3cio</a></p>');
});
