// The page frame shared by all pages: page(title, body) writes the head, the site's bar, then
// calls body() for the page's own content, then the foot.

function page(title, body) {
  out('<!DOCTYPE html>\n<html lang="pt-BR"><head><meta charset="utf-8">',
      '<meta name="viewport" content="width=device-width, initial-scale=1">',
      '<title>', esc(title), '</title>',
      '<link rel="stylesheet" href="/static/site.css"></head><body>',
      '<header><a class="brand" href="/">Quorvane</a>',
      '<nav><a href="/">In\u00edcio</a> <a href="/session">Sess\u00e3o</a></nav></header>',
      '<main><h1>', esc(title), '</h1>');
  body();
  out('</main></body></html>\n');
}
