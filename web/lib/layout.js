// The page frame shared by all pages: page(title, body) writes the head, the site's bar (with the
// menu and the user once logged in), then calls body() for the page's own content, then the foot.

function page(title, body) {
  var info = userInfo();
  out('<!DOCTYPE html>\n<html lang="pt-BR"><head><meta charset="utf-8">',
      '<meta name="viewport" content="width=device-width, initial-scale=1">',
      '<title>', esc(title), '</title><link rel="icon" href="data:,">',
      '<link rel="stylesheet" href="/static/site.css"></head><body>',
      '<header><a class="brand" href="/">Quorvane</a>');
  if (info) {
    writeMenu(info);
    out('<span class="user" id="user">', esc(info[1] || info[3]), '</span>');
    formStart("/logout", "logout");
    submitButton("Sair");
    formEnd();
  }
  out('</header><main><h1>', esc(title), '</h1>');
  body();
  out('</main></body></html>\n');
}
