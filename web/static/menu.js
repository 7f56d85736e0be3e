// Draws the site's menu from the script variables that the server's menu generator wrote just
// before this script: HM_NovaPagina (the window the options open in) and HM_Array1, whose first
// element holds the menu's appearance and whose other elements are the options as
// [caption, link, 1, 0, has children]; the submenu of the k-th option of an array NAME is the
// array NAME_k, whose first element is empty. The options become lists of links inside
// <nav id="menu">; captions are shown as text, and only links to pages (no script addresses)
// become links.
(function () {
  'use strict';
  var nav = document.getElementById('menu');
  if (!nav || !Array.isArray(window.HM_Array1)) return;

  // A caption as text: its character references read (in a textarea, which makes no elements
  // of what it is given), the bar that separates top options and the blanks around removed.
  function captionText(caption) {
    var reader = document.createElement('textarea');
    reader.innerHTML = String(caption);
    return reader.value.replace(/\|\s*$/, '').trim();
  }

  // The link when it leads to a page: a path of this site, a relative address or http(s).
  function pageLink(link) {
    var text = String(link || '');
    if (/^\/(?!\/)/.test(text) || /^https?:\/\//i.test(text)) return text;
    return /^[A-Za-z0-9_.\-]+([\/?#].*)?$/.test(text) ? text : null;
  }

  var target = typeof window.HM_NovaPagina === 'string' && /^[A-Za-z0-9_]+$/.test(window.HM_NovaPagina)
    ? window.HM_NovaPagina : '';

  function list(name) {
    var options = window[name];
    var ul = document.createElement('ul');
    for (var k = 1; k < options.length; k++) {
      var option = options[k];
      var li = document.createElement('li');
      var link = pageLink(option[1]);
      var entry = document.createElement(link ? 'a' : 'span');
      entry.textContent = captionText(option[0]);
      if (link) {
        entry.href = link;
        if (target) entry.target = target;
      } else {
        entry.tabIndex = 0;
      }
      li.appendChild(entry);
      var below = name + '_' + k;
      if (option[4] && Array.isArray(window[below])) {
        li.className = 'has-submenu';
        li.appendChild(list(below));
      }
      ul.appendChild(li);
    }
    return ul;
  }

  nav.appendChild(list('HM_Array1'));
})();
