// The load check: CLIENTS clients (200) at once for SECONDS seconds (60) against a server of its
// own. Each client logs in with its own session, stores a note of its own in it through the
// session page's form (with the token), and then reads the page again and again, and every
// fourth time the company list: every answer must be 200 and show that client's note, never
// another's, and the companies of that client's user (the seller never sees the manager's
// prospect). Ends with "N passed, N failed" and exit 1 on any failure.
'use strict';

const http = require('node:http');
const { startServer, DEMO_PASSWORD } = require('./support');

const CLIENTS = Number(process.env.CLIENTS || 200);
const SECONDS = Number(process.env.SECONDS || 60);
const TIMEOUT_MS = 30000;

function request(agent, base, { method = 'GET', path, cookie, form }) {
  const url = new URL(path, base);
  const body = form ? new URLSearchParams(form).toString() : undefined;
  const headers = {};
  if (cookie) headers.Cookie = cookie;
  if (body) {
    headers['Content-Type'] = 'application/x-www-form-urlencoded';
    headers['Content-Length'] = Buffer.byteLength(body);
  }
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const req = http.request({ hostname: url.hostname, port: url.port, path: url.pathname, method, headers, agent }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => resolve({
        status: res.statusCode,
        body: text,
        setCookie: res.headers['set-cookie'],
        ms: Number(process.hrtime.bigint() - started) / 1e6,
      }));
    });
    req.setTimeout(TIMEOUT_MS, () => req.destroy(new Error(`no answer within ${TIMEOUT_MS} ms`)));
    req.on('error', reject);
    if (body) req.write(body);
    req.end();
  });
}

async function client(index, base, deadline, totals) {
  const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
  const note = `cliente-${index}-${Math.random().toString(36).slice(2)}`;
  const fail = (what) => {
    totals.failed += 1;
    if (totals.messages.length < 10) totals.messages.push(`client ${index}: ${what}`);
  };
  try {
    // Each client logs in (half as each demonstration user), which renews its session.
    const first = await request(agent, base, { path: '/login' });
    let cookie = (first.setCookie || [])[0].split(';')[0];
    const loginToken = (first.body.match(/name="_token" value="([0-9a-f]+)"/) || [])[1];
    const login = index % 2 ? 'GERENTE' : 'VENDEDOR';
    const loggedIn = await request(agent, base, {
      method: 'POST', path: '/login', cookie, form: { usuario: login, senha: DEMO_PASSWORD, _token: loginToken },
    });
    if (loggedIn.status !== 302) fail(`logging in answered ${loggedIn.status}`);
    cookie = (loggedIn.setCookie || [cookie])[0].split(';')[0];
    const form = await request(agent, base, { path: '/session', cookie });
    const token = (form.body.match(/name="_token" value="([0-9a-f]+)"/) || [])[1];
    const stored = await request(agent, base, { method: 'POST', path: '/session', cookie, form: { nota: note, _token: token } });
    if (stored.status !== 302) fail(`storing the note answered ${stored.status}`);
    const expected = `<span id="note">${note}</span>`;
    const managersProspect = '>Supermercado Bom Pre\u00e7o</a>';
    for (let round = 0; Date.now() < deadline; round++) {
      const companies = round % 4 === 3;
      const page = await request(agent, base, { path: companies ? '/empresas' : '/session', cookie });
      totals.latencies.push(page.ms);
      if (page.status !== 200) fail(`answered ${page.status}`);
      else if (!companies && !page.body.includes(expected)) fail('saw a note that is not its own');
      else if (companies && page.body.includes(managersProspect) !== (login === 'GERENTE')) fail(`${login} saw the companies of another`);
      else totals.passed += 1;
    }
  } catch (e) {
    fail(e.message);
  } finally {
    agent.destroy();
  }
}

function percentile(sorted, p) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : 0;
}

async function main() {
  const server = await startServer();
  const totals = { passed: 0, failed: 0, messages: [], latencies: [] };
  const started = Date.now();
  try {
    const deadline = started + SECONDS * 1000;
    await Promise.all(Array.from({ length: CLIENTS }, (_, i) => client(i, server.url, deadline, totals)));
  } finally {
    await server.stop();
  }
  const seconds = (Date.now() - started) / 1000;
  const sorted = totals.latencies.sort((a, b) => a - b);
  console.log(`load check: ${CLIENTS} clients for ${seconds.toFixed(1)} s, ${totals.passed + totals.failed} checked answers, ` +
    `${(sorted.length / seconds).toFixed(0)} requests/s, p50 ${percentile(sorted, 0.5).toFixed(1)} ms, ` +
    `p99 ${percentile(sorted, 0.99).toFixed(1)} ms`);
  for (const m of totals.messages) console.log(`  ${m}`);
  console.log(`${totals.passed} passed, ${totals.failed} failed`);
  process.exitCode = totals.failed === 0 ? 0 : 1;
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
