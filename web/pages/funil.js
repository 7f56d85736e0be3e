// The sales pipeline: the deals the user may see by outcome and by seller, drawn here as SVG
// (bars whose lengths are the numbers of deals), with the same figures in a table. A deal's
// outcome is the CRM's (Fechamento_Previsto: closed, lost, else open); its value is the closing
// value of a closed deal and the expected value otherwise. Below, the largest open deals.

requireOption("/funil");

var crm = pageCRM();
var OUTCOMES = [
  { name: "Aberto", title: "Abertos", color: "#2f6db3" },
  { name: "Fechado", title: "Fechados", color: "#2d8a4e" },
  { name: "Perdido", title: "Perdidos", color: "#b8413a" }];
var CHART_WIDTH = 640;
var BAR_SPACE = 300;   // the longest bar
var LABEL_SPACE = 180; // the sellers' names, left of their bars
var ROW_HEIGHT = 30;
var LARGEST_OPEN = 5;

function emptyTotals() {
  var t = { deals: 0 };
  for (var i = 0; i < OUTCOMES.length; i++) t[OUTCOMES[i].name] = { count: 0, value: 0 };
  return t;
}

function add(totals, outcome, value) {
  totals.deals += 1;
  totals[outcome].count += 1;
  totals[outcome].value += value || 0;
}

// The visible deals summed by outcome and by seller (in the order of the sellers' names).
function pipeline() {
  var sums = { all: emptyTotals(), sellers: [] };
  var rs = query("SELECT n.rVendedor, v.nome AS vendedor, n.ValorProvavel, n.ValorFechamento, n.DataProvavel, n.Fechamento, n.rMotivo " +
                 "FROM crm_pos_negocio n LEFT JOIN item v ON v.oid = n.rVendedor WHERE n.Oid IN (" + visibleDeals() + ") " +
                 "ORDER BY v.nome, n.rVendedor");
  var seller;
  while (!rs.EOF) {
    if (!seller || seller.oid !== rs.Collect("rVendedor")) {
      seller = { oid: rs.Collect("rVendedor"), name: rs.Collect("vendedor"), totals: emptyTotals() };
      sums.sellers.push(seller);
    }
    var said = crm.Fechamento_Previsto(rs.Collect("Fechamento"), rs.Collect("DataProvavel"), rs.Collect("rMotivo"));
    var outcome = said === "Fechado" || said === "Perdido" ? said : "Aberto";
    var value = outcome === "Fechado" && rs.Collect("ValorFechamento") !== null ? rs.Collect("ValorFechamento") : rs.Collect("ValorProvavel");
    add(sums.all, outcome, value);
    add(seller.totals, outcome, value);
    rs.MoveNext();
  }
  rs.Close();
  return sums;
}

// The length of a bar of `count` deals when `most` deals make the longest bar.
function barLength(count, most) {
  return most ? Math.round(count * BAR_SPACE / most) : 0;
}

function svgStart(id, title, height) {
  out('<svg xmlns="http://www.w3.org/2000/svg" id="', esc(id), '" class="chart" role="img" width="', esc(CHART_WIDTH),
      '" height="', esc(height), '" viewBox="0 0 ', esc(CHART_WIDTH), ' ', esc(height), '"><title>', esc(title), '</title>');
}

function byOutcomeChart(all) {
  var most = 0;
  for (var i = 0; i < OUTCOMES.length; i++) most = Math.max(most, all[OUTCOMES[i].name].count);
  svgStart("by-outcome", "Neg\u00f3cios por desfecho", OUTCOMES.length * ROW_HEIGHT + 10);
  for (var k = 0; k < OUTCOMES.length; k++) {
    var o = OUTCOMES[k], t = all[o.name], y = 5 + k * ROW_HEIGHT;
    var length = barLength(t.count, most);
    out('<text x="', esc(LABEL_SPACE - 8), '" y="', esc(y + 17), '" text-anchor="end">', esc(o.title), '</text>',
        '<rect class="bar" data-outcome="', esc(o.name), '" x="', esc(LABEL_SPACE), '" y="', esc(y), '" width="', esc(length),
        '" height="22" fill="', esc(o.color), '"><title>', esc(o.title + ": " + t.count + " (R$ " + money(t.value) + ")"), '</title></rect>',
        '<text x="', esc(LABEL_SPACE + length + 6), '" y="', esc(y + 17), '">', esc(t.count + " \u00b7 R$ " + money(t.value)), '</text>');
  }
  out('</svg>');
}

function bySellerChart(sellers) {
  var most = 0;
  for (var i = 0; i < sellers.length; i++) most = Math.max(most, sellers[i].totals.deals);
  svgStart("by-seller", "Neg\u00f3cios por vendedor", sellers.length * ROW_HEIGHT + 40);
  for (var s = 0; s < sellers.length; s++) {
    var seller = sellers[s], y = 5 + s * ROW_HEIGHT, x = LABEL_SPACE;
    out('<g class="seller"><text class="seller-name" x="', esc(LABEL_SPACE - 8), '" y="', esc(y + 17), '" text-anchor="end">',
        esc(seller.name), '</text>');
    for (var k = 0; k < OUTCOMES.length; k++) {
      var o = OUTCOMES[k], t = seller.totals[o.name], length = barLength(t.count, most);
      if (!length) continue;
      out('<rect class="bar" data-outcome="', esc(o.name), '" x="', esc(x), '" y="', esc(y), '" width="', esc(length),
          '" height="22" fill="', esc(o.color), '"><title>', esc(seller.name + ", " + o.title.toLowerCase() + ": " + t.count), '</title></rect>');
      x += length;
    }
    out('</g>');
  }
  var legendY = sellers.length * ROW_HEIGHT + 25;
  for (var j = 0; j < OUTCOMES.length; j++) {
    out('<rect x="', esc(LABEL_SPACE + j * 120), '" y="', esc(legendY - 11), '" width="12" height="12" fill="', esc(OUTCOMES[j].color), '"></rect>',
        '<text x="', esc(LABEL_SPACE + j * 120 + 18), '" y="', esc(legendY), '">', esc(OUTCOMES[j].title), '</text>');
  }
  out('</svg>');
}

function table(sums) {
  out('<table id="pipeline"><thead><tr><th>Vendedor</th>');
  for (var k = 0; k < OUTCOMES.length; k++) out('<th>', esc(OUTCOMES[k].title), '</th>');
  out('<th>Total</th></tr></thead><tbody>');
  function row(name, totals, cls) {
    out('<tr class="', esc(cls), '"><td class="name">', esc(name), '</td>');
    for (var k = 0; k < OUTCOMES.length; k++) {
      var t = totals[OUTCOMES[k].name];
      out('<td data-outcome="', esc(OUTCOMES[k].name), '">', esc(t.count), ' \u00b7 R$ ', esc(money(t.value)), '</td>');
    }
    out('<td class="total">', esc(totals.deals), '</td></tr>');
  }
  for (var s = 0; s < sums.sellers.length; s++) row(sums.sellers[s].name, sums.sellers[s].totals, "seller");
  row("Todos", sums.all, "all");
  out('</tbody></table>');
}

// The open deals of the greatest expected value, with their companies.
function largestOpen() {
  var rs = query("SELECT TOP " + LARGEST_OPEN + " n.Oid, i.nome, e.nome AS empresa, v.nome AS vendedor, n.ValorProvavel " +
                 "FROM crm_pos_negocio n JOIN item i ON i.oid = n.Oid LEFT JOIN item e ON e.oid = n.rPessoa " +
                 "LEFT JOIN item v ON v.oid = n.rVendedor WHERE n.Oid IN (" + visibleDeals(undefined, true, false, false) + ") " +
                 "ORDER BY n.ValorProvavel DESC, n.Oid");
  out('<table id="largest"><thead><tr><th>Neg\u00f3cio</th><th>Empresa</th><th>Vendedor</th><th>Valor previsto</th></tr></thead><tbody>');
  while (!rs.EOF) {
    out('<tr><td class="name"><a href="/negocio?oid=', esc(rs.Collect("Oid")), '">', esc(rs.Collect("nome")), '</a></td>',
        '<td class="company">', esc(rs.Collect("empresa")), '</td><td class="seller">', esc(rs.Collect("vendedor")), '</td>',
        '<td class="value">', esc(money(rs.Collect("ValorProvavel"))), '</td></tr>');
    rs.MoveNext();
  }
  rs.Close();
  out('</tbody></table>');
}

var sums = pipeline();

page("Funil de vendas", function () {
  out('<h2>Por desfecho</h2>');
  byOutcomeChart(sums.all);
  out('<h2>Por vendedor</h2>');
  bySellerChart(sums.sellers);
  table(sums);
  out('<h2>Maiores neg\u00f3cios abertos</h2>');
  largestOpen();
});
