// Forms. Every form posts back the session's token (Session.Token()), without which the server
// refuses the post; formStart writes it.

function formStart(action) {
  out('<form method="post" action="', esc(action), '">',
      '<input type="hidden" name="_token" value="', esc(Session.Token()), '">');
}

function formEnd() {
  out("</form>");
}

// A labelled text input; `value` is its current value.
function textField(label, name, value) {
  out('<label>', esc(label), ' <input type="text" name="', esc(name), '" value="', esc(value), '"></label>');
}

function submitButton(label) {
  out('<button type="submit">', esc(label), '</button>');
}
