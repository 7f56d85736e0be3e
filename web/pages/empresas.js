// The companies the user may see (the CRM's visibility subquery in the list's own query), by
// name, a page of them at a time, with their seller.

requireOption("/empresas");

var PAGE_SIZE = 100;
var visible = visibleCompanies();
var total = queryValue("SELECT COUNT(*) AS total FROM PessoaJuridica_r WHERE oid IN (" + visible + ")", "total");
var pages = Math.max(1, Math.ceil(total / PAGE_SIZE));
var pageNumber = Math.min(intValue(Request.QueryString("pagina")) || 1, pages);

page("Empresas", function () {
  out('<p class="status"><span id="total">', esc(total), '</span> empresas. <a href="/empresa">Nova empresa</a></p>',
      '<table id="companies"><thead><tr><th>Nome</th><th>Raz\u00e3o social</th><th>Vendedor</th></tr></thead><tbody>');
  var rs = query("SELECT TOP " + pageNumber * PAGE_SIZE + " j.oid, j.nome, j.razaosocial, v.nome AS vendedor " +
                 "FROM PessoaJuridica_r j JOIN item i ON i.oid = j.oid LEFT JOIN item v ON v.oid = i.criadopor WHERE j.oid IN (" +
                 visible + ") ORDER BY j.nome, j.oid");
  for (var skip = (pageNumber - 1) * PAGE_SIZE; skip > 0 && !rs.EOF; skip--) rs.MoveNext();
  rows(rs, '<tr><td class="name"><a href="/empresa?oid={oid}">{nome}</a></td><td>{razaosocial}</td><td class="seller">{vendedor}</td></tr>');
  rs.Close();
  out('</tbody></table>');
  pager("/empresas", pageNumber, pages, {});
});
