// The log-out: ends the usage session that the log-in opened and the web session, then shows
// the log-in page. Only a post of this site's own form logs out.

if (Request.Method == "POST") {
  var info = userInfo();
  // The web session ends first: it ends even when the usage session cannot be ended.
  Session.Abandon();
  if (typeof info[6] === "number") {
    var crm = Server.CreateObject("Quorvane.CRM");
    crm.Finalizar_Sessao_Uso(info[6]);
  }
  Response.Redirect("/login");
}

page("Sair", function () {
  formStart("/logout");
  submitButton("Sair do sistema");
  formEnd();
});
