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
