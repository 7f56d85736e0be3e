// What visitors send, read as the values the pages work with. A number that a page puts into
// SQL is one of these parsed integers, never the visitor's text.

var MAX_LONG = 2147483647;

// The text as a whole number from 0 to 2147483647 (digits only, blanks around ignored);
// undefined for anything else.
function intValue(text) {
  if (typeof text === "number") return text % 1 === 0 && text >= 0 && text <= MAX_LONG ? text : undefined;
  var digits = text === undefined || text === null ? "" : String(text).trim();
  if (!/^[0-9]{1,10}$/.test(digits)) return undefined;
  var n = Number(digits);
  return n <= MAX_LONG ? n : undefined;
}

// The whole numbers of a list ("3, 5" as the form sends several checked boxes of one name),
// those that are not such numbers left out.
function intList(text) {
  var parts = text === undefined || text === null ? [] : String(text).split(",");
  var numbers = [];
  for (var i = 0; i < parts.length; i++) {
    var n = intValue(parts[i]);
    if (n !== undefined) numbers.push(n);
  }
  return numbers;
}

// A date typed as dd/mm/yyyy (or d/m/yyyy) that is a day of the calendar, written back as
// dd/mm/yyyy; undefined for anything else.
function dateValue(text) {
  var m = /^\s*([0-9]{1,2})\/([0-9]{1,2})\/([0-9]{4})\s*$/.exec(text === undefined || text === null ? "" : String(text));
  if (!m) return undefined;
  var day = Number(m[1]), month = Number(m[2]), year = Number(m[3]);
  var date = new Date(year, month - 1, day);
  if (year < 1900 || date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return undefined;
  return (day < 10 ? "0" : "") + day + "/" + (month < 10 ? "0" : "") + month + "/" + year;
}

// True when the text is a number as people here type it: 1234, 1234,5, 1.234,50 or 1234.5.
function isNumberText(text) {
  var t = text === undefined || text === null ? "" : String(text).trim();
  return /^-?[0-9]{1,3}(\.[0-9]{3})+(,[0-9]+)?$/.test(t) || /^-?[0-9]+([,.][0-9]+)?$/.test(t);
}

// A posted text, blanks around removed; "" when it was not sent.
function formText(name) {
  var value = Request.Form(name);
  return value === undefined ? "" : String(value).trim();
}

// True for a post of a form of this site (the server refused any post without the token).
function isPost() {
  return Request.Method == "POST";
}
