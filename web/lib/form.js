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

// A labelled selection list of `options` ([{value, text}]); the option whose value equals
// `selected` is chosen. `empty`, when given, is the text of a first option without a value.
function selectField(label, name, options, selected, empty) {
  out('<label>', esc(label), ' <select name="', esc(name), '">');
  if (empty !== undefined) out('<option value="">', esc(empty), '</option>');
  for (var i = 0; i < options.length; i++) {
    var o = options[i];
    out('<option value="', esc(o.value), '"', String(o.value) === String(selected) ? ' selected' : '', '>', esc(o.text), '</option>');
  }
  out('</select></label>');
}

// A labelled text area.
function textArea(label, name, value) {
  out('<label>', esc(label), ' <textarea name="', esc(name), '" rows="3">', esc(value), '</textarea></label>');
}

// A labelled date field (dd/mm/yyyy) with the button of the calendar picker
// (/static/calendar.js, which the page loads).
function dateField(label, name, value) {
  out('<span class="date-field"><label>', esc(label), ' <input type="text" name="', esc(name), '" value="', esc(value),
      '" size="10" placeholder="dd/mm/aaaa" onkeyup="Data_Tecla_Pressionada(this)" onblur="Data_Perdeu_foco(this,false)"></label> ',
      '<button type="button" class="calendar" data-calendar-for="', esc(name), '" title="Escolher no calend\u00e1rio">Calend\u00e1rio</button></span>');
}

// Labelled check boxes of one name, one per option ([{value, text}]); those whose values are in
// `checked` (a list) are ticked.
function checkBoxes(label, name, options, checked) {
  out('<fieldset><legend>', esc(label), '</legend>');
  for (var i = 0; i < options.length; i++) {
    var o = options[i];
    out('<label><input type="checkbox" name="', esc(name), '" value="', esc(o.value), '"',
        checked.indexOf(o.value) >= 0 ? ' checked' : '', '> ', esc(o.text), '</label>');
  }
  out('</fieldset>');
}

// The browser scripts of the forms: the date and number checks of the fields, the trees and the
// calendar picker.
function formScripts() {
  out('<script src="/static/fields.js"></script><script src="/static/tree.js"></script>',
      '<script src="/static/calendar.js"></script>');
}
