// The start page: who is logged in, since when, and the people this user may see (the list the
// log-in kept in element 4 of the session's log-in information).

var info = userInfo();

page("In\u00edcio", function () {
  out('<p>Bem-vindo, <strong id="person">', esc(info[1] || info[3]), '</strong> (', esc(info[3]), ').</p>',
      '<p>Entrada em <span id="since">', esc(info[5]), '</span>.</p>');

  // The list is the system's own text of OIDs; it goes into the query only as such.
  var visible = String(info[4]);
  if (!/^\d+(, \d+)*$/.test(visible)) return;
  var conn = pageMain().CConn;
  out('<h2>Pessoas que voc\u00ea acompanha</h2><ul id="visible">');
  var rs = conn.RunSQL("SELECT OID, NOME FROM item WHERE OID IN (" + visible + ") ORDER BY NOME");
  while (!rs.EOF) {
    out('<li>', esc(rs.Collect("NOME")), '</li>');
    rs.MoveNext();
  }
  rs.Close();
  out('</ul>');
});
