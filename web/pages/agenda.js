// The agenda: a date typed or picked from the calendar (the button opens /calendario for the
// field), shown back after the post. Open to the users who may use the menu option that links
// here.

requireOption("/agenda");

var chosen = Request.Method == "POST" ? Request.Form("retorno") : undefined;

page("Agenda", function () {
  if (chosen !== undefined) out('<p>Pr\u00f3ximo contato marcado para <span id="chosen">', esc(chosen), '</span>.</p>');
  formStart("/agenda", "agenda");
  textField("Pr\u00f3ximo contato", "retorno", chosen || "");
  out('<button type="button" class="calendar" data-calendar-for="retorno" title="Escolher no calend\u00e1rio">Calend\u00e1rio</button>');
  submitButton("Marcar");
  formEnd();
  out('<script src="/static/calendar.js"></script>');
});
