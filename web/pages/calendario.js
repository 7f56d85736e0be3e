// The calendar picker: a small window that shows a month (the thread's Calendario writes the
// body) and whose days call Choose(date), our own page function in /static/calendar.js, which
// puts the date into the field named by the query value "campo" of the page that opened it.

var calendar = pageMain().Calendar;
calendar.OnStartPage(ScriptingContext);
calendar.ScriptName = "/calendario";
out('<!DOCTYPE html>\n<html lang="pt-BR"><head><meta charset="utf-8"><title>Calend\u00e1rio</title>',
    '<link rel="stylesheet" href="/static/calendar.css"><script src="/static/calendar.js"></script></head>');
try {
  calendar.ShowCalendar();
} finally {
  calendar.OnEndPage();
}
out('</html>\n');
