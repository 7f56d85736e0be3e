// The CRM of a page: its Quorvane.CRM object, its queries, and what the logged-in user may see.
//
// A seller sees the companies and deals that the CRM's visibility subqueries give
// (String_Empresa_Vendedor, String_Negocio_Vendedor, for the people kept in element 4 of the
// log-in information); a page embeds them in its own SQL, and a page about one company or deal
// first checks that it is one of them.

// The page's Quorvane.CRM, made on first use with the thread's connection open (through
// pageMain(), whose connection the CRM shares) and kept until the page ends.
var pageCRM = (function () {
  var crm;
  return function () {
    if (!crm) {
      pageMain();
      crm = Server.CreateObject("Quorvane.CRM");
    }
    return crm;
  };
})();

// The record set of the page's own SQL, run through the CRM's Executar (a static, read-only
// cursor). Only parsed numbers and the CRM's subqueries go into `sql`.
function query(sql) {
  var crm = pageCRM();
  crm.Executar(sql);
  return crm.rs;
}

// The first row's value of `field` in `sql`; undefined without a row.
function queryValue(sql, field) {
  var rs = query(sql);
  var value = rs.EOF ? undefined : rs.Collect(field);
  rs.Close();
  return value;
}

// The rows of `sql` as plain objects with the fields named in `fields`.
function queryRows(sql, fields) {
  var rs = query(sql);
  var list = [];
  while (!rs.EOF) {
    var row = {};
    for (var i = 0; i < fields.length; i++) row[fields[i]] = rs.Collect(fields[i]);
    list.push(row);
    rs.MoveNext();
  }
  rs.Close();
  return list;
}

// The person of the logged-in user: the seller whom deals and companies name.
function currentSeller() {
  return userInfo()[0];
}

// The subquery of the companies the user may see (prospects of the user's people, and every
// customer).
function visibleCompanies() {
  return pageCRM().String_Empresa_Vendedor(0, true);
}

// The subquery of the deals the user may see: open, closed and lost ones unless told, of every
// visible company, or of the company `company` alone. String_Negocio_Vendedor counts a deal as
// closed by its closing value, which no operation writes: a deal closed by Fechar_Negocio alone
// (as the import closes them) is added with the closed ones, for the same sellers (which the
// CRM left in sValor) and companies.
function visibleDeals(company, open, closed, lost) {
  var all = open === undefined && closed === undefined && lost === undefined;
  var crm = pageCRM();
  var deals = crm.String_Negocio_Vendedor(0, company === undefined ? null : company, all || !!open, all || !!closed,
                                          all || !!lost);
  if (!all && !closed) return deals;
  var sellers = intList(crm.sValor).join(", ");
  var companies = company === undefined ? visibleCompanies() : String(company);
  return "select oid from crm_pos_negocio where oid in (" + deals + ") or (rvendedor in (" + sellers + ") and RPESSOA in (" +
         companies + ") and fechamento is not null and rmotivo is null)";
}

// Ends the page with 404 unless `oid` (a parsed number) is one of the subquery's OIDs, so that
// an address cannot open what the lists do not show.
function requireVisible(oid, subquery) {
  if (oid === undefined || queryValue("SELECT COUNT(*) AS n FROM item WHERE oid = " + oid + " AND oid IN (" + subquery + ")", "n") === 0) {
    notFound();
  }
}

// Ends the page with 404: nothing the user may see is at this address.
function notFound() {
  Response.SetStatus(404);
  page("N\u00e3o encontrado", function () {
    out('<p class="refused">N\u00e3o h\u00e1 nada aqui que voc\u00ea possa ver.</p>');
  });
  Response.End();
}

// The categories below the category of internal name `internalName` (a literal of the page's
// code), by name: [{oid, nome}].
function categoriesOf(internalName) {
  return queryRows("SELECT c.oid, c.nome FROM categoria_r c, categoria k WHERE c.rsuper = k.oid AND k.nomeinterno = '" +
                   String(internalName).replace(/'/g, "''") + "' ORDER BY c.nome", ["oid", "nome"]);
}

// The contacts of the company `company` (a parsed number): [{oid, nome, cargo}].
function contactsOf(company) {
  return queryRows("SELECT p.oid, p.nome, a.rpapel AS cargo FROM agrupamento a, pessoa_r p, pessoafisica f " +
                   "WHERE a.rgrupo = " + company + " AND p.oid = a.ritem AND f.oid = p.oid ORDER BY p.nome",
                   ["oid", "nome", "cargo"]);
}

// The people the user sees (element 4 of the log-in information), by name: [{oid, nome}].
function visiblePeople() {
  var list = intList(userInfo()[4]);
  if (!list.length) return [];
  return queryRows("SELECT oid, nome FROM item WHERE oid IN (" + list.join(", ") + ") ORDER BY nome", ["oid", "nome"]);
}

// A value of money as the CRM writes it: 1.234,50. (The number itself goes to converte, which
// takes it as text the way the components write numbers, with a decimal comma.)
function money(value) {
  return value === null || value === undefined ? "" : pageCRM().converte(value);
}

// The choices of a selection list as [{value, text}] from rows of oid and nome.
function choices(rows) {
  var list = [];
  for (var i = 0; i < rows.length; i++) list.push({ value: rows[i].oid, text: rows[i].nome });
  return list;
}
