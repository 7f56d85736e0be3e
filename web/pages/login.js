// The log-in: checks the user and password through the CRM's Logar, which also opens the usage
// session; then keeps the log-in information in the session, with the people the user may see
// in element 4, and goes on to the page the visitor asked for.

var said;

if (Request.Method == "POST") {
  var crm = Server.CreateObject("Quorvane.CRM");
  crm.NexConn.OpenConn();
  var info = ref(undefined);
  try {
    crm.Logar(Request.Form("usuario") || "", Request.Form("senha") || "", info, Request.RemoteAddress);
    // A user linked to more than one person logs in without the seller lookup (element 8
    // stays empty) and with the number of persons in element 7: the system cannot tell who it is.
    if (info.value[8] === undefined) {
      said = "Este usu\u00e1rio est\u00e1 ligado a mais de uma pessoa. Fale com o administrador.";
    } else {
      info.value[4] = crm.cGrupoUsuarios.fUsuariosVisiveis(info.value[0]);
      Session.SetValue("InformacoesUsuario", info.value);
      Session.Renew();
      Response.Redirect(returnPath(Request.Form("volta")));
    }
  } catch (e) {
    if (e.number !== 1001) throw e;
    said = e.description;
  }
}

if (userInfo() && !said) Response.Redirect("/");

page("Entrar", function () {
  if (said) message(said);
  formStart("/login", "login");
  hiddenField("volta", returnPath(Request.Form("volta") || Request.QueryString("volta")));
  textField("Usu\u00e1rio", "usuario", Request.Form("usuario") || "");
  textField("Senha", "senha", "", "password");
  submitButton("Entrar");
  formEnd();
});
