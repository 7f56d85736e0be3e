// The deals the user may see (the CRM's visibility subquery in the list's own query), the latest
// first, a page at a time: each with its company, seller, expected value, its expected closing
// or outcome (Fechamento_Previsto) and its elapsed days (Diadecorrido). The outcome boxes filter
// the list; "empresa" limits it to the deals of one company.

requireOption("/negocios");

var crm = pageCRM();
var PAGE_SIZE = 50;
var OUTCOMES = [{ value: "aberto", text: "Abertos" }, { value: "fechado", text: "Fechados" }, { value: "perdido", text: "Perdidos" }];

var company = intValue(Request.QueryString("empresa"));
if (Request.QueryString("empresa") !== undefined) requireVisible(company, visibleCompanies());
var shown = [];
for (var i = 0; i < OUTCOMES.length; i++) if (Request.QueryString(OUTCOMES[i].value)) shown.push(OUTCOMES[i].value);
if (!shown.length) shown = ["aberto", "fechado", "perdido"];
var visible = visibleDeals(company, shown.indexOf("aberto") >= 0, shown.indexOf("fechado") >= 0, shown.indexOf("perdido") >= 0);

var total = queryValue("SELECT COUNT(*) AS total FROM crm_pos_negocio WHERE Oid IN (" + visible + ")", "total");
var pages = Math.max(1, Math.ceil(total / PAGE_SIZE));
var pageNumber = Math.min(intValue(Request.QueryString("pagina")) || 1, pages);
var companyName = company === undefined ? undefined : queryValue("SELECT nome FROM item WHERE oid = " + company, "nome");

function filterForm() {
  out('<form method="get" action="/negocios" class="filter">');
  if (company !== undefined) hiddenField("empresa", company);
  for (var i = 0; i < OUTCOMES.length; i++) {
    var o = OUTCOMES[i];
    out('<label><input type="checkbox" name="', esc(o.value), '" value="1"', shown.indexOf(o.value) >= 0 ? ' checked' : '', '> ',
        esc(o.text), '</label>');
  }
  submitButton("Filtrar");
  out('</form>');
}

function dealRows() {
  var rs = query("SELECT TOP " + pageNumber * PAGE_SIZE + " n.Oid, i.nome, n.rPessoa, e.nome AS empresa, v.nome AS vendedor, " +
                 "n.ValorProvavel, n.DataProvavel, n.Fechamento, n.rMotivo FROM crm_pos_negocio n JOIN item i ON i.oid = n.Oid " +
                 "LEFT JOIN item e ON e.oid = n.rPessoa LEFT JOIN item v ON v.oid = n.rVendedor WHERE n.Oid IN (" + visible + ") " +
                 "ORDER BY i.criadoem DESC, n.Oid DESC");
  for (var skip = (pageNumber - 1) * PAGE_SIZE; skip > 0 && !rs.EOF; skip--) rs.MoveNext();
  while (!rs.EOF) {
    var deal = rs.Collect("Oid");
    out('<tr><td class="name"><a href="/negocio?oid=', esc(deal), '">', esc(rs.Collect("nome")), '</a></td>',
        '<td class="company"><a href="/empresa?oid=', esc(rs.Collect("rPessoa")), '">', esc(rs.Collect("empresa")), '</a></td>',
        '<td class="seller">', esc(rs.Collect("vendedor")), '</td><td class="value">', esc(money(rs.Collect("ValorProvavel"))), '</td>',
        '<td class="status">', esc(crm.Fechamento_Previsto(rs.Collect("Fechamento"), rs.Collect("DataProvavel"), rs.Collect("rMotivo"))),
        '</td><td class="days">', esc(crm.Diadecorrido(deal)), '</td></tr>');
    rs.MoveNext();
  }
  rs.Close();
}

page(company === undefined ? "Neg\u00f3cios" : "Neg\u00f3cios de " + companyName, function () {
  filterForm();
  out('<p class="status"><span id="total">', esc(total), '</span> neg\u00f3cios.');
  if (company !== undefined) out(' <a href="', esc(url("/negocio", { empresa: company })), '">Novo neg\u00f3cio</a>');
  out('</p><table id="deals"><thead><tr><th>Neg\u00f3cio</th><th>Empresa</th><th>Vendedor</th><th>Valor previsto</th>',
      '<th>Fechamento previsto</th><th>Decorrido</th></tr></thead><tbody>');
  dealRows();
  out('</tbody></table>');
  var params = { empresa: company };
  for (var i = 0; i < shown.length; i++) params[shown[i]] = 1;
  pager("/negocios", pageNumber, pages, params);
});
