// Forms. Every form posts back the session's token (Session.Token()), without which the server
// refuses the post; formStart writes it.

// Opens a form that posts to `action`; `className` is optional.
function formStart(action, className) {
  out('<form method="post" action="', esc(action), '"', className ? ' class="' + esc(className) + '"' : '', '>',
      '<input type="hidden" name="_token" value="', esc(Session.Token()), '">');
}

function formEnd() {
  out("</form>");
}

// A labelled input; `value` is its current value, `type` "text" unless given.
function textField(label, name, value, type) {
  out('<label>', esc(label), ' <input type="', esc(type || "text"), '" name="', esc(name), '" value="', esc(value), '"></label>');
}

// A hidden value of the form.
function hiddenField(name, value) {
  out('<input type="hidden" name="', esc(name), '" value="', esc(value), '">');
}

function submitButton(label) {
  out('<button type="submit">', esc(label), '</button>');
}

// A message for the user (a refusal the system gave), in the page's message box.
function message(text) {
  out('<p class="message" id="message" role="alert">', esc(text), '</p>');
}
