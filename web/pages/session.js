// A note kept in the user's session: shows the session and the protection of forms. Open to the
// users who may use the menu option that links here.

requireOption("/session");

if (Request.Method == "POST") {
  Session.SetValue("nota", Request.Form("nota"));
  Response.Redirect("/session");
}

page("Sess\u00e3o", function () {
  var note = Session.Value("nota");
  out('<p>Nota desta sess\u00e3o: <span id="note">', esc(note === undefined ? "(nenhuma)" : note), '</span></p>');
  formStart("/session");
  textField("Nota", "nota", note);
  submitButton("Guardar");
  formEnd();
});
