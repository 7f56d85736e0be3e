// The logged-in user. The log-in page keeps the log-in information array in the session
// variable "InformacoesUsuario" (element 0 the person, 1 the person's name, 2 the user, 3 the
// log-in, 4 the people the user may see, 5 when, 6 the usage session).
//
// Every page but the log-in needs a logged-in session: for any other the visitor is sent to the
// log-in page, which brings them back to the page they asked for (startPage, which the host calls
// before every page).

var OPEN_PAGES = { "/login": true };

// The log-in information array of this session; undefined before a log-in.
function userInfo() {
  var info = Session.Value("InformacoesUsuario");
  return Array.isArray(info) ? info : undefined;
}

// A page of this site to come back to after the log-in: a plain path, nothing else.
function returnPath(path) {
  return typeof path === "string" && /^\/[A-Za-z0-9_\-\/]*$/.test(path) && path.indexOf("//") < 0 ? path : "/";
}

function startPage() {
  if (!OPEN_PAGES[Request.Path] && !userInfo()) {
    Response.Redirect(Request.Method == "GET" && Request.Path != "/" ? url("/login", { volta: Request.Path }) : "/login");
  }
}
