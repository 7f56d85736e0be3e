// The demonstration pages in a real browser: the server on a fresh database, driven by Chromium.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { startServer, launchBrowser } = require('./support');

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

async function itemTotal(page) {
  await page.goto(server.url + '/');
  return Number(await page.textContent('#total'));
}

// Waits until the element shows `text` (after a form's post and the redirect that follows it).
async function waitForText(page, selector, text) {
  await page.waitForFunction(([s, t]) => {
    const element = document.querySelector(s);
    return element !== null && element.textContent === t;
  }, [selector, text]);
}

// A request as it stands, without the browser's clean-up of the path.
function rawGet(path) {
  const { hostname, port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    http.get({ hostname, port, path }, (res) => {
      let body = '';
      res.on('data', (chunk) => { body += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, body }));
    }).on('error', reject);
  });
}

test('the start page shows that the components answer', async () => {
  const page = await browser.newPage();
  const response = await page.goto(server.url + '/');
  assert.equal(response.status(), 200);
  assert.ok((await itemTotal(page)) > 0);
  assert.ok(await page.isVisible('#items td.name >> text=Empresas'));
  const cookies = await page.context().cookies();
  const session = cookies.find((c) => c.name === 'quorvane_session');
  assert.ok(session, 'a session cookie');
  assert.equal(session.httpOnly, true);
  assert.equal(session.sameSite, 'Lax');
  await page.close();
});

test('a script tag in a name shows as text', async () => {
  const page = await browser.newPage();
  const name = '<script>window.__injected = 1</script><b>Loja</b> & "Cia"';
  const total = await itemTotal(page);
  await page.fill('input[name=nome]', name);
  await page.click('button[type=submit]');
  await waitForText(page, '#total', String(total + 1));
  const shown = await page.$$eval('#items td.name', (cells) => cells.map((c) => c.textContent));
  assert.ok(shown.includes(name), `the name is listed as it was typed: ${shown.join(' | ')}`);
  assert.equal(await page.evaluate(() => window.__injected), undefined);
  assert.equal(await page.locator('#items td.name b').count(), 0);
  await page.close();
});

test('a post without the session token is refused with 403 and changes nothing', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const total = await itemTotal(page);

  const bare = await context.request.post(server.url + '/', { form: { nome: 'sem token' }, maxRedirects: 0 });
  assert.equal(bare.status(), 403);

  // A form of another site posting to this one.
  await page.setContent(`<form method="post" action="${server.url}/"><input name="nome" value="de fora"></form>`);
  const [crossSite] = await Promise.all([page.waitForResponse(server.url + '/'), page.waitForURL(server.url + '/'),
    page.evaluate(() => document.forms[0].submit())]);
  assert.equal(crossSite.status(), 403);

  assert.equal(await itemTotal(await context.newPage()), total);
  await context.close();
});

test('a path outside the pages folder is refused', async () => {
  for (const path of ['/../tools/main.cpp', '/../web/pages/index.js', '/%2e%2e/CMakeLists.txt', '/index.js',
    '/static/../pages/index.js']) {
    const res = await rawGet(path);
    assert.equal(res.status, 403, path);
    assert.ok(!res.body.includes('CreateObject') && !res.body.includes('#include'), path);
  }
  const page = await browser.newPage();
  assert.equal((await page.goto(server.url + '/no-such-page')).status(), 404);
  await page.close();
});

test('each browser keeps its own session', async () => {
  const first = await browser.newContext();
  const second = await browser.newContext();
  const a = await first.newPage();
  const b = await second.newPage();
  await a.goto(server.url + '/session');
  await a.fill('input[name=nota]', 'nota do primeiro');
  await a.click('button[type=submit]');
  await waitForText(a, '#note', 'nota do primeiro');
  await b.goto(server.url + '/session');
  assert.equal(await b.textContent('#note'), '(nenhuma)');
  await first.close();
  await second.close();
});
