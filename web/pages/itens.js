// The items of the object store: the latest ones, and a form that registers a new item. Open to
// the users who may use the menu option that links here.

requireOption("/itens");

var main = pageMain();
var conn = main.CConn;

if (Request.Method == "POST") {
  var name = Request.Form("nome");
  if (name) main.CBase.cadastrar_item(userInfo()[2], name, 1);
  Response.Redirect("/itens");
}

page("Itens do banco", function () {
  var count = conn.RunSQL("SELECT COUNT(*) AS total FROM item");
  out('<p class="status">Banco de dados conectado: <span id="total">', esc(count.Collect("total")), '</span> itens.</p>');
  count.Close();

  out('<h2>Itens mais recentes</h2><table id="items"><thead><tr><th>OID</th><th>Nome</th><th>Criado em</th></tr></thead><tbody>');
  var rs = conn.RunSQL("SELECT TOP 20 OID, NOME, CRIADOEM FROM item ORDER BY OID DESC");
  rows(rs, '<tr><td>{OID}</td><td class="name">{NOME}</td><td>{CRIADOEM}</td></tr>');
  rs.Close();
  out('</tbody></table>');

  out('<h2>Novo item</h2>');
  formStart("/itens");
  textField("Nome", "nome", "");
  submitButton("Cadastrar");
  formEnd();
});
