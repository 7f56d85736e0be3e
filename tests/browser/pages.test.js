// The demonstration pages in a real browser: the server on a fresh database, driven by Chromium.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { startServer, launchBrowser, loggedIn: loggedInAt, pickNextMonthDay } = require('./support');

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
  await page.goto(server.url + '/itens');
  return Number(await page.textContent('#total'));
}

// A new browser context (its own cookies) with a page logged in as `login`.
function loggedIn(login) {
  return loggedInAt(browser, server.url, login);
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

test('the items page shows that the components answer', async () => {
  const { context, page } = await loggedIn('gerente');
  const response = await page.goto(server.url + '/itens');
  assert.equal(response.status(), 200);
  assert.ok((await itemTotal(page)) > 0);
  assert.ok(await page.isVisible('#items td.name >> text=Bebidas para o caf\u00e9'));  // the newest item of the demonstration
  const cookies = await context.cookies();
  const session = cookies.find((c) => c.name === 'quorvane_session');
  assert.ok(session, 'a session cookie');
  assert.equal(session.httpOnly, true);
  assert.equal(session.sameSite, 'Lax');
  await context.close();
});

test('a script tag in a name shows as text', async () => {
  const { context, page } = await loggedIn('gerente');
  const name = '<script>window.__injected = 1</script><b>Loja</b> & "Cia"';
  const total = await itemTotal(page);
  await page.fill('input[name=nome]', name);
  await page.click('main button[type=submit]');
  await waitForText(page, '#total', String(total + 1));
  const shown = await page.$$eval('#items td.name', (cells) => cells.map((c) => c.textContent));
  assert.ok(shown.includes(name), `the name is listed as it was typed: ${shown.join(' | ')}`);
  assert.equal(await page.evaluate(() => window.__injected), undefined);
  assert.equal(await page.locator('#items td.name b').count(), 0);
  await context.close();
});

test('a post without the session token is refused with 403 and changes nothing', async () => {
  const { context, page } = await loggedIn('gerente');
  const total = await itemTotal(page);

  const bare = await context.request.post(server.url + '/itens', { form: { nome: 'sem token' }, maxRedirects: 0 });
  assert.equal(bare.status(), 403);

  // A form of another site posting to this one.
  await page.setContent(`<form method="post" action="${server.url}/itens"><input name="nome" value="de fora"></form>`);
  const [crossSite] = await Promise.all([page.waitForResponse(server.url + '/itens'), page.waitForURL(server.url + '/itens'),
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
  const { context: first, page: a } = await loggedIn('gerente');
  const { context: second, page: b } = await loggedIn('gerente');
  await a.goto(server.url + '/session');
  await a.fill('input[name=nota]', 'nota do primeiro');
  await a.click('main button[type=submit]');
  await waitForText(a, '#note', 'nota do primeiro');
  await b.goto(server.url + '/session');
  assert.equal(await b.textContent('#note'), '(nenhuma)');
  await first.close();
  await second.close();
});

test('a wrong password is refused with the system\'s message, the right one opens the start page', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url + '/agenda');
  assert.equal(new URL(page.url()).pathname, '/login');
  await page.fill('input[name=usuario]', 'gerente');
  await page.fill('input[name=senha]', 'errada');
  await Promise.all([page.waitForNavigation(), page.click('form.login button[type=submit]')]);
  assert.equal(await page.textContent('#message'), 'Usu\u00e1rio ou senha inv\u00e1lidos!');
  assert.equal(await page.locator('#menu').count(), 0);

  await page.fill('input[name=senha]', 'demo');
  await Promise.all([page.waitForNavigation(), page.click('form.login button[type=submit]')]);
  assert.equal(new URL(page.url()).pathname, '/agenda');  // back where the visitor was going
  await page.goto(server.url + '/');
  assert.equal(await page.textContent('#person'), 'Helena Duarte');
  assert.deepEqual(await page.$$eval('#visible li', (items) => items.map((i) => i.textContent)),
    ['Helena Duarte', 'Rui Tavares']);
  await context.close();
});

test('logging out ends the session: the pages send the visitor to the log-in again', async () => {
  const { context, page } = await loggedIn('vendedor');
  assert.equal(await page.textContent('#user'), 'Rui Tavares');
  await Promise.all([page.waitForNavigation(), page.click('form.logout button[type=submit]')]);
  assert.equal(new URL(page.url()).pathname, '/login');
  await page.goto(server.url + '/session');
  assert.equal(new URL(page.url()).pathname, '/login');
  assert.equal(await page.locator('#user').count(), 0);
  await context.close();
});

test('each user sees only the menu options that the user may see', async () => {
  const menuOf = async (login) => {
    const { context, page } = await loggedIn(login);
    const top = await page.$$eval('#menu > ul > li > :first-child', (items) => items.map((i) => i.textContent));
    const all = await page.$$eval('#menu a, #menu span', (items) => items.map((i) => i.textContent));
    return { context, page, top, all };
  };
  const manager = await menuOf('gerente');
  const seller = await menuOf('vendedor');
  const everybody = ['In\u00edcio', 'Empresas', 'Neg\u00f3cios', 'Funil', 'Agenda', 'Sess\u00e3o'];
  assert.deepEqual(manager.top, [...everybody, 'Administra\u00e7\u00e3o']);
  assert.deepEqual(seller.top, everybody);
  assert.ok(manager.all.includes('Itens do banco'));
  assert.ok(!seller.all.includes('Itens do banco'));

  // The submenu opens under its option and its link leads to the page.
  const page = manager.page;
  assert.equal(await page.isVisible('#menu >> text=Itens do banco'), false);
  await page.hover('#menu >> text=Administra\u00e7\u00e3o');
  await Promise.all([page.waitForNavigation(), page.click('#menu >> text=Itens do banco')]);
  assert.equal(new URL(page.url()).pathname, '/itens');
  assert.ok(await page.isVisible('#items'));
  // The page the menu hides from the seller is closed to him by its address too.
  const refused = await seller.page.goto(server.url + '/itens');
  assert.equal(refused.status(), 403);
  await manager.context.close();
  await seller.context.close();
});

test('the calendar picker fills the date field of the page that opened it', async () => {
  const { context, page } = await loggedIn('vendedor');
  await page.goto(server.url + '/agenda');
  const date = await pickNextMonthDay(page, 'retorno', 15);
  assert.ok(date.startsWith('15/'), date);
  assert.equal(await page.inputValue('input[name=retorno]'), date);

  await Promise.all([page.waitForNavigation(), page.click('form.agenda button[type=submit]')]);
  assert.equal(await page.textContent('#chosen'), date);
  await context.close();
});
