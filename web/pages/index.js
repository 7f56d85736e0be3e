// The start page: shows that the components answer. It opens the thread's connection through
// Nexolum.CMain, lists the latest items of the store and registers a new item from a form.

var main = Server.CreateObject("Nexolum.CMain");
var conn = main.CConn();
conn.OpenConn();

if (Request.Method == "POST") {
  var name = Request.Form("nome");
  if (name) main.CBase().cadastrar_item(7, name, 1);
  Response.Redirect("/");
}

page("Quorvane", function () {
  var count = conn.RunSQL("SELECT COUNT(*) AS total FROM item");
  out('<p class="status">Banco de dados conectado: <span id="total">', esc(count.Collect("total")), '</span> itens.</p>');
  count.Close();

  out('<h2>Itens mais recentes</h2><table id="items"><thead><tr><th>OID</th><th>Nome</th><th>Criado em</th></tr></thead><tbody>');
  var rs = conn.RunSQL("SELECT TOP 20 OID, NOME, CRIADOEM FROM item ORDER BY OID DESC");
  while (!rs.EOF()) {
    out('<tr><td>', esc(rs.Collect("OID")), '</td><td class="name">', esc(rs.Collect("NOME")),
        '</td><td>', esc(rs.Collect("CRIADOEM")), '</td></tr>');
    rs.MoveNext();
  }
  rs.Close();
  out('</tbody></table>');

  out('<h2>Novo item</h2>');
  formStart("/");
  textField("Nome", "nome", "");
  submitButton("Cadastrar");
  formEnd();
});
