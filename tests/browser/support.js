// What the browser tests and the load check share: a server of their own on a fresh database and
// a free port, and headless Chromium found on PATH (or named by CHROMIUM).
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');

// The demonstration password: the default of the settings file's "demo"."password".
const DEMO_PASSWORD = 'demo';

// The quorvane program: QUORVANE names it, else the build's.
function programPath() {
  const program = process.env.QUORVANE || path.join(root, 'build', 'bin', 'quorvane');
  if (!fs.existsSync(program)) throw new Error(`no quorvane program at ${program}: build first (scripts/build)`);
  return program;
}

// Starts `quorvane serve` on a new database in a temporary folder. Resolves to
// {url, stop(), log()} once it listens.
function startServer(extraArgs = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvane-browser-'));
  const child = spawn(programPath(), ['serve', '--db', path.join(dir, 'store.db'), '--port', '0', ...extraArgs], {
    cwd: dir,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  return new Promise((resolve, reject) => {
    let stdout = '';
    const timer = setTimeout(() => reject(new Error(`the server did not start:\n${stderr}`)), 20000);
    child.on('exit', (code) => reject(new Error(`the server ended (${code}):\n${stderr}`)));
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      const m = stdout.match(/listening on (http:\/\/[^\s]+)\//);
      if (!m) return;
      clearTimeout(timer);
      child.removeAllListeners('exit');
      resolve({
        url: m[1],
        log: () => stderr,
        stop: () => new Promise((done) => {
          child.on('exit', () => {
            fs.rmSync(dir, { recursive: true, force: true });
            done();
          });
          child.kill('SIGTERM');
        }),
      });
    });
  });
}

// Chromium: CHROMIUM names it, else the first of the usual names found on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (_) { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (install it with scripts/browser-tests, or set CHROMIUM)');
}

// Headless Chromium with a new empty profile, kept off the network but for this machine.
async function launchBrowser() {
  const { chromium } = require('playwright-core');
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// Logs `page` in through the log-in form as `login`; resolves once the page after it has loaded.
async function logIn(page, baseUrl, login, password = DEMO_PASSWORD) {
  await page.goto(baseUrl + '/login');
  await page.fill('input[name=usuario]', login);
  await page.fill('input[name=senha]', password);
  await Promise.all([page.waitForNavigation(), page.click('form.login button[type=submit]')]);
}

// A new browser context (its own cookies) with a page logged in as `login`.
async function loggedIn(browser, baseUrl, login) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await logIn(page, baseUrl, login);
  return { context, page };
}

// Clicks `selector` (a button that posts a form, a link) and resolves once the page it leads to
// has loaded.
async function clickAndWait(page, selector) {
  await Promise.all([page.waitForNavigation(), page.click(selector)]);
}

// Opens the calendar picker of the date field `field` (its button), goes to the next month
// through the calendar's own link and picks the day `day` there. Resolves to the date the day
// stands for (dd/mm/yyyy), once the picker has closed.
async function pickNextMonthDay(page, field, day) {
  const [picker] = await Promise.all([page.waitForEvent('popup'), page.click(`button[data-calendar-for="${field}"]`)]);
  await picker.waitForLoadState();
  await Promise.all([picker.waitForNavigation(), picker.locator('a.nav').nth(1).click()]);
  const link = picker.locator(`td.Day a >> text=/^${day}$/`);
  const href = await link.getAttribute('href');
  const date = href.match(/Choose\('([0-9]{2}\/[0-9]{2}\/[0-9]{4})'\)/)[1];
  await Promise.all([picker.waitForEvent('close'), link.click()]);
  return date;
}

module.exports = { startServer, launchBrowser, chromiumPath, logIn, loggedIn, clickAndWait, pickNextMonthDay, DEMO_PASSWORD };
