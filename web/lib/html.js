// Writing HTML. Every value that a page puts into HTML goes through esc(): text, numbers, dates
// and record-set values alike. Only literal markup of the page's own code is written without it.

// The value as text (numbers with a decimal comma, dates as dd/mm/yyyy, null and undefined as
// nothing), with & < > " ' escaped: safe inside an element and inside a quoted attribute.
var esc = Server.HTMLEncode;

// Writes literal markup pieces and already escaped texts, in order: out("<td>", esc(x), "</td>").
var out = Response.Write;

// A link target: `path` with the query-string values of `params` encoded. Still a value: write
// it through esc() when it goes into an attribute.
function url(path, params) {
  var query = [];
  for (var name in params) {
    if (Object.prototype.hasOwnProperty.call(params, name) && params[name] !== undefined && params[name] !== null) {
      query.push(encodeURIComponent(name) + "=" + encodeURIComponent(String(params[name])));
    }
  }
  return query.length ? path + "?" + query.join("&") : path;
}

// A by-reference argument for a component member: after the call, box.value holds what the
// member left in it.
function ref(value) {
  return { value: value };
}

// The page's Nexolum.CMain with the thread's connection open, made on first use and kept until
// the page ends. Releasing a CMain closes the thread's connections, so the page and the
// library's helpers share this one rather than each making its own.
var pageMain = (function () {
  var main;
  return function () {
    if (!main) {
      main = Server.CreateObject("Nexolum.CMain");
      main.CConn.OpenConn();
    }
    return main;
  };
})();

// Writes `template` once for each row of the record set `rs`, from its current row to the end:
// each {FIELD} is the row's value of FIELD, escaped as esc() escapes it ("{{" and "}}" are
// braces). The loop runs in the server, so a long list costs little more than its rows:
//   rows(rs, '<tr><td>{OID}</td><td class="name">{NOME}</td></tr>');
var rows = Response.WriteRows;

// Links to the pages of a list of `pages` pages at `path` (with the query values of `params`
// and "pagina"), the current one `current`; nothing for a list of one page.
function pager(path, current, pages, params) {
  if (pages <= 1) return;
  out('<nav class="pager" aria-label="P\u00e1ginas">');
  for (var p = 1; p <= pages; p++) {
    params.pagina = p;
    if (p === current) out('<strong>', esc(p), '</strong>');
    else out('<a href="', esc(url(path, params)), '">', esc(p), '</a>');
  }
  out('</nav>');
}
