// The log-out: ends the usage session that the log-in opened and the web session, then shows
// the log-in page. Only a post of this site's own form logs out.

if (Request.Method == "POST") {
  var info = userInfo();
  if (typeof info[6] === "number") {
    var crm = Server.CreateObject("Quorvane.CRM");
    crm.Finalizar_Sessao_Uso(info[6]);
  }
  Session.Abandon();
  Response.Redirect("/login");
}

page("Sair", function () {
  formStart("/logout");
  submitButton("Sair do sistema");
  formEnd();
});
