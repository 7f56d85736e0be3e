// The calendar picker, both sides. On a page with a date field, a button with
// data-calendar-for="FIELD" opens the picker (/calendario?campo=FIELD) in a small window. In the
// picker, the days of the month call Choose(date): the date goes into that field of the page
// that opened the picker, and the picker closes.
'use strict';

function Choose(date) {
  var field = new URLSearchParams(window.location.search).get('campo');
  var opener = window.opener;
  if (field && opener && !opener.closed) {
    var input = opener.document.getElementsByName(field)[0];
    if (input) {
      input.value = date;
      input.dispatchEvent(new Event('change', { bubbles: true }));
    }
  }
  window.close();
}

document.addEventListener('click', function (event) {
  var button = event.target.closest && event.target.closest('[data-calendar-for]');
  if (!button) return;
  event.preventDefault();
  var address = '/calendario?campo=' + encodeURIComponent(button.getAttribute('data-calendar-for'));
  window.open(address, 'calendario', 'width=280,height=260');
});
