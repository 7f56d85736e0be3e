// The checks of the form fields that the server's form writers give: a number field calls
// ChecaNumero(field) when it loses the focus; a date field (dd/mm/yyyy) calls
// Data_Tecla_Pressionada(field) at each key and Data_Perdeu_foco(field, required) when it loses
// the focus. A field whose text is not what it asks for is marked (the form will not post) with
// a message saying what to type, which the browser shows when the form is sent.
'use strict';

// Marks the field with `problem` (the browser says it when the form is sent), or clears it.
function fieldProblem(field, problem) {
  field.setCustomValidity(problem);
  field.classList.toggle('invalid', problem !== '');
}

// A field changed by typing or by the calendar picker is checked again when it loses the focus.
['input', 'change'].forEach(function (kind) {
  document.addEventListener(kind, function (event) {
    if (event.target && event.target.setCustomValidity) fieldProblem(event.target, '');
  });
});

// Numbers as people here type them: 1234, 1234,5, 1.234,50 or 1234.5.
function ChecaNumero(field) {
  var text = field.value.trim();
  var ok = text === '' || /^-?[0-9]{1,3}(\.[0-9]{3})+(,[0-9]+)?$/.test(text) || /^-?[0-9]+([,.][0-9]+)?$/.test(text);
  fieldProblem(field, ok ? '' : 'Digite um n\u00famero, como 1.234,50.');
  return ok;
}

// While a date is typed the slashes come by themselves: after the day and after the month, and
// eight digits typed in a row become dd/mm/yyyy.
function Data_Tecla_Pressionada(field) {
  var key = window.event && window.event.key;
  var text = field.value;
  if (/^[0-9]{8}$/.test(text)) {
    field.value = text.slice(0, 2) + '/' + text.slice(2, 4) + '/' + text.slice(4);
  } else if (key !== 'Backspace' && key !== 'Delete' && /^[0-9]{2}(\/[0-9]{2})?$/.test(text)) {
    field.value = text + '/';
  }
}

// A date of the calendar as dd/mm/yyyy; empty is taken unless `required`.
function Data_Perdeu_foco(field, required) {
  var text = field.value.trim();
  var m = /^([0-9]{1,2})\/([0-9]{1,2})\/([0-9]{4})$/.exec(text);
  var ok = text === '' ? !required : false;
  if (m) {
    var date = new Date(Number(m[3]), Number(m[2]) - 1, Number(m[1]));
    ok = date.getDate() === Number(m[1]) && date.getMonth() === Number(m[2]) - 1;
  }
  fieldProblem(field, ok ? '' : 'Digite a data como dd/mm/aaaa.');
  return ok;
}

// Date fields that came without the button of the calendar picker get one (calendar.js opens it).
document.addEventListener('DOMContentLoaded', function () {
  var fields = document.querySelectorAll('input[onkeyup^="Data_Tecla_Pressionada"]');
  for (var i = 0; i < fields.length; i++) {
    var field = fields[i];
    var next = field.nextElementSibling || (field.parentElement && field.parentElement.nextElementSibling);
    if (!field.name || (next && next.hasAttribute('data-calendar-for'))) continue;
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'calendar';
    button.title = 'Escolher no calend\u00e1rio';
    button.textContent = 'Calend\u00e1rio';
    button.setAttribute('data-calendar-for', field.name);
    field.insertAdjacentElement('afterend', button);
  }
});
