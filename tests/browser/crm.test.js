// The CRM's pages in a real browser: companies with their contacts, deals and their outcome,
// what each seller sees, the seller picker, and names that carry markup.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, launchBrowser, loggedIn: loggedInAt, clickAndWait, pickNextMonthDay } = require('./support');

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

const DUPLICATE = 'J\u00e1 Existe uma pessoa Jur\u00eddica Cadastrada com esse nome.';

function loggedIn(login) {
  return loggedInAt(browser, server.url, login);
}

// The id of the box (check box or radio button) of the selection tree inside `container` whose
// caption is `caption`: the text that follows the box up to the next line break or box.
function treeBoxId(page, container, caption) {
  return page.$eval(container, (root, wanted) => {
    for (const box of root.querySelectorAll('input')) {
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_ALL);
      walker.currentNode = box;
      let text = '';
      for (let n = walker.nextNode(); n && n.nodeName !== 'BR' && n.nodeName !== 'INPUT'; n = walker.nextNode()) {
        if (n.nodeType === Node.TEXT_NODE) text += n.textContent;
      }
      if (text.trim() === wanted) return box.id;
    }
    return null;
  }, caption);
}

// Opens the blocks of the tree that hold the box `id`, outermost first, with their expanders.
async function openTreeTo(page, id) {
  const numbers = await page.$eval(`[id="${id}"]`, (box) => {
    const found = [];
    for (let n = box.parentElement; n; n = n.parentElement) if (/^menu[0-9]+$/.test(n.id)) found.unshift(n.id.slice(4));
    return found;
  });
  for (const n of numbers) {
    await page.click(`#img${n}`);
    assert.match(await page.getAttribute(`#img${n}`, 'src'), /menos\.gif$/);
  }
}

// The name of the additional-data field labelled `label`.
function additionalField(page, label) {
  return page.$eval('#additional', (root, wanted) => {
    for (const row of root.querySelectorAll('tr')) {
      const field = row.querySelector('input[name^=ADITIVO_VALOR], select[name^=ADITIVO_VALOR]');
      if (field && row.cells[0].textContent.trim() === wanted) return field.name;
    }
    return null;
  }, label);
}

// Registers a company through the form of /empresa; resolves to the page's answer.
async function registerCompany(page, company) {
  await page.goto(server.url + '/empresa');
  await page.fill('input[name=NOME]', company.name);
  await page.fill('input[name=RAZAOSOCIAL]', company.corporateName || company.name + ' Ltda.');
  await page.selectOption('select[name=CATEGORIA_CADASTRO]', { label: company.registration || 'Prospect' });
  await page.fill('input[name=Rua]', 'Rua dos Testes');
  await page.fill('input[name=Numero]', '10');
  await page.fill('input[name=BAIRRO]', 'Centro');
  await page.fill('input[name=CEP]', '01000-000');
  if (company.classification) {
    const box = await treeBoxId(page, '#classification', company.classification);
    await openTreeTo(page, box);
    await page.check(`[id="${box}"]`);
  }
  for (const [label, value] of Object.entries(company.additional || {})) {
    await page.type(`[name="${await additionalField(page, label)}"]`, value);
  }
  await clickAndWait(page, 'form.company button[type=submit]');
}

// The company's OID from the address of its page.
function oidOf(page) {
  return new URL(page.url()).searchParams.get('oid');
}

async function addContact(page, name, role) {
  await page.fill('form.contact input[name=NOMECONTATO]', name);
  await page.selectOption('form.contact select[name=CARGO]', { label: role });
  await clickAndWait(page, 'form.contact button[type=submit]');
}

// Opens a new deal of the company whose page `page` shows; resolves on the deal's page.
async function openDeal(page, name, value) {
  await clickAndWait(page, 'text=Novo neg\u00f3cio');
  await page.fill('input[name=NOME]', name);
  await page.fill('input[name=ValorProvavel]', value);
  await clickAndWait(page, 'form.deal button[type=submit]');
}

function texts(page, selector) {
  return page.$$eval(selector, (cells) => cells.map((c) => c.textContent));
}

test('a seller registers a company with a contact, and a second company of the same name is refused', async () => {
  const { context, page } = await loggedIn('vendedor');
  await registerCompany(page, {
    name: 'Drogaria Central', classification: 'Farm\u00e1cias',
    additional: { 'N\u00famero de lojas': '3', 'Cliente desde': '01022020' },
  });
  assert.equal(await page.textContent('#saved'), 'Empresa salva.');
  assert.equal(await page.textContent('h1'), 'Drogaria Central');
  assert.equal(await page.textContent('#seller'), 'Rui Tavares');
  // The tree opens on the ticked classification; the typed date got its slashes as it was typed.
  const ticked = await treeBoxId(page, '#classification', 'Farm\u00e1cias');
  assert.equal(await page.isChecked(`[id="${ticked}"]`), true);
  assert.equal(await page.isVisible(`[id="${ticked}"]`), true);
  assert.equal(await page.inputValue(`[name="${await additionalField(page, 'N\u00famero de lojas')}"]`), '3');
  assert.equal(await page.inputValue(`[name="${await additionalField(page, 'Cliente desde')}"]`), '01/02/2020');

  await addContact(page, 'Beatriz Nunes', 'Comprador');
  assert.deepEqual(await texts(page, '#contacts td.name'), ['Beatriz Nunes']);
  assert.deepEqual(await texts(page, '#contacts td:nth-child(2)'), ['Comprador']);

  await page.goto(server.url + '/empresas');
  const before = await page.textContent('#total');
  assert.ok((await texts(page, '#companies td.name')).includes('Drogaria Central'));
  await registerCompany(page, { name: 'DROGARIA central' });
  assert.equal(await page.textContent('#message'), DUPLICATE);
  assert.equal(await page.inputValue('input[name=NOME]'), 'DROGARIA central');
  await page.goto(server.url + '/empresas');
  assert.equal(await page.textContent('#total'), before);
  await context.close();
});

test('a deal is opened, closed, reopened and lost, with its status and elapsed days', async () => {
  const { context, page } = await loggedIn('vendedor');
  await registerCompany(page, { name: 'Empório das Flores', classification: 'Padarias' });
  await addContact(page, 'Ana Prado', 'Gerente de loja');
  await clickAndWait(page, 'text=Novo neg\u00f3cio');
  await page.fill('input[name=NOME]', 'Cestas de Natal');
  const expected = await pickNextMonthDay(page, 'DATAPROVAVEL', 20);
  await page.fill('input[name=ValorProvavel]', '1.500,50');
  await page.check('input[name=codClasseProdutos] >> nth=0');
  await clickAndWait(page, 'form.deal button[type=submit]');
  assert.equal(await page.textContent('h1'), 'Cestas de Natal');
  assert.equal(await page.textContent('#status'), 'Aberto');
  assert.equal(await page.textContent('#days'), '0 Dias');
  assert.equal(await page.textContent('#expected'), expected);
  assert.equal(await page.inputValue('input[name=ValorProvavel]'), '1.500,50');

  // An activity of the deal.
  await page.fill('form.activity input[name=NOME]', 'Degusta\u00e7\u00e3o na loja');
  await page.selectOption('form.activity select[name=RATIVIDADE]', { label: 'Visita' });
  await clickAndWait(page, 'form.activity button[type=submit]');
  assert.deepEqual(await texts(page, '#activities td.name'), ['Degusta\u00e7\u00e3o na loja']);

  await clickAndWait(page, 'form.close button[type=submit]');
  assert.equal(await page.textContent('#status'), 'Fechado');
  assert.equal(await page.textContent('#days'), 'Fechado em 0 Dias');
  assert.equal(await page.textContent('#expected'), 'Fechado');
  const deal = oidOf(page);
  const listed = async () => {
    await page.goto(server.url + '/negocios');
    return page.$eval(`#deals tr:has(a[href="/negocio?oid=${deal}"])`, (row) => ({
      status: row.querySelector('td.status').textContent, days: row.querySelector('td.days').textContent,
      value: row.querySelector('td.value').textContent,
    }));
  };
  assert.deepEqual(await listed(), { status: 'Fechado', days: 'Fechado em 0 Dias', value: '1.500,50' });

  await page.goto(server.url + '/negocio?oid=' + deal);
  await clickAndWait(page, 'form.reopen button[type=submit]');
  assert.equal(await page.textContent('#status'), 'Aberto');
  assert.equal(await page.textContent('#days'), '0 Dias');
  assert.deepEqual(await listed(), { status: expected, days: '0 Dias', value: '1.500,50' });

  await page.goto(server.url + '/negocio?oid=' + deal);
  await page.selectOption('form.lose select[name=RMOTIVO]', { label: 'Pre\u00e7o' });
  await page.fill('form.lose textarea[name=Observacao]', 'Achou caro.');
  await clickAndWait(page, 'form.lose button[type=submit]');
  assert.equal(await page.textContent('#status'), 'Perdido');
  assert.equal(await page.textContent('#days'), 'Perdido em 0 Dias');
  assert.equal(await page.inputValue('form.deal textarea[name=Observacao]'), 'Achou caro.');
  assert.equal((await listed()).status, 'Perdido');
  await context.close();
});

test('a seller sees only his own companies and deals, the manager sees both sellers\'', async () => {
  const seen = async (login) => {
    const { context, page } = await loggedIn(login);
    await page.goto(server.url + '/empresas');
    const companies = await texts(page, '#companies td.name');
    await page.goto(server.url + '/negocios');
    const dealSellers = new Set(await texts(page, '#deals td.seller'));
    const deals = await texts(page, '#deals td.name');
    await page.goto(server.url + '/funil');
    const pipeline = await texts(page, '#pipeline tr.seller td.name');
    const charted = await texts(page, '#by-seller .seller-name');
    return { context, page, companies, dealSellers, deals, pipeline, charted };
  };
  const seller = await seen('vendedor');
  const manager = await seen('gerente');
  assert.ok(seller.companies.includes('Farm\u00e1cia Vida Nova'));
  assert.ok(!seller.companies.includes('Supermercado Bom Pre\u00e7o'));
  assert.ok(seller.companies.includes('Distribuidora Horizonte'), 'a customer is seen by everybody');
  assert.ok(manager.companies.includes('Farm\u00e1cia Vida Nova') && manager.companies.includes('Supermercado Bom Pre\u00e7o'));
  assert.deepEqual([...seller.dealSellers], ['Rui Tavares']);
  assert.deepEqual([...manager.dealSellers].sort(), ['Helena Duarte', 'Rui Tavares']);
  assert.ok(seller.deals.includes('Linha de higiene') && !seller.deals.includes('Reposi\u00e7\u00e3o de bebidas'));
  assert.deepEqual(seller.pipeline, ['Rui Tavares']);
  assert.deepEqual(seller.charted, ['Rui Tavares']);
  assert.deepEqual(manager.pipeline, ['Helena Duarte', 'Rui Tavares']);
  assert.deepEqual(manager.charted, ['Helena Duarte', 'Rui Tavares']);

  // What the lists do not show is closed by its address too.
  await manager.page.goto(server.url + '/empresas');
  const company = await manager.page.getAttribute('#companies a >> text=Supermercado Bom Pre\u00e7o', 'href');
  await manager.page.goto(server.url + '/negocios');
  const deal = await manager.page.getAttribute('#deals a >> text=Reposi\u00e7\u00e3o de bebidas', 'href');
  for (const address of [company, deal, deal.replace('/negocio?oid=', '/vendedor?negocio=')]) {
    const res = await seller.page.goto(server.url + address);
    assert.equal(res.status(), 404, address);
  }
  await seller.context.close();
  await manager.context.close();
});

test('the manager moves a company to the seller with the seller picker', async () => {
  const { context, page } = await loggedIn('gerente');
  await registerCompany(page, { name: 'Quitanda Boa Vista', classification: 'Servi\u00e7os' });
  const company = oidOf(page);
  await clickAndWait(page, 'text=Mudar vendedor');
  // The root (the manager) is chosen at the start; the seller hangs below the branch.
  assert.equal(await page.isChecked(`[id="${await treeBoxId(page, '#sellers', 'Helena Duarte')}"]`), true);
  const rui = await treeBoxId(page, '#sellers', 'Rui Tavares');
  assert.equal(await page.isVisible(`[id="${rui}"]`), false);
  await openTreeTo(page, rui);
  await page.check(`[id="${rui}"]`);
  await clickAndWait(page, 'form.seller-picker button[type=submit]');
  assert.equal(new URL(page.url()).searchParams.get('oid'), company);
  assert.equal(await page.textContent('#seller'), 'Rui Tavares');

  const { context: sellerContext, page: sellerPage } = await loggedIn('vendedor');
  await sellerPage.goto(server.url + '/empresas');
  assert.ok((await texts(sellerPage, '#companies td.name')).includes('Quitanda Boa Vista'));
  await sellerContext.close();
  await context.close();
});

test('a script tag in a company name shows as text on every page', async () => {
  const { context, page } = await loggedIn('vendedor');
  const name = '<script>window.__injected = 1</script><b>Loja</b> & "Cia" \'x\'';
  await registerCompany(page, { name });
  assert.equal(await page.textContent('h1'), name);
  assert.equal(await page.inputValue('input[name=NOME]'), name);
  await addContact(page, '<i>Contato</i>', 'Comprador');
  await openDeal(page, '<img src=x onerror="window.__injected = 2">Pedido', '100');

  const shown = async (path, selector) => {
    await page.goto(server.url + path);
    assert.equal(await page.evaluate(() => window.__injected), undefined, path);
    assert.equal(await page.locator('main b, main i, main img').count(), 0, path);
    return texts(page, selector);
  };
  assert.ok((await shown('/empresas', '#companies td.name')).includes(name));
  assert.ok((await shown('/negocios', '#deals td.company')).includes(name));
  assert.ok((await shown('/negocios', '#deals td.name')).includes('<img src=x onerror="window.__injected = 2">Pedido'));
  assert.ok((await shown('/funil', '#largest td.company')).includes(name));
  await page.goto(server.url + '/empresas');
  await clickAndWait(page, `#companies a >> text=${JSON.stringify(name)}`);
  assert.equal(await page.evaluate(() => window.__injected), undefined);
  assert.equal(await page.textContent('h1'), name);
  assert.equal(await page.inputValue('input[name=NOME]'), name);
  assert.deepEqual(await texts(page, '#contacts td.name'), ['<i>Contato</i>']);
  await context.close();
});
