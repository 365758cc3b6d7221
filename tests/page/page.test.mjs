// node tests/page/page.test.mjs PAGE [--browser chromium|firefox]... [--program RANK5] [--seed N]
//                                [--screenshot PNG]
// The release's page, rank5-VERSION.html, in real browsers: Debian's
// Chromium and Firefox ESR, headless, driven by puppeteer-core (over
// WebDriver BiDi for Firefox), with the network cut off; Firefox is in its
// dark mode. Each test opens PAGE from file:// (and one over http from
// 127.0.0.1) and checks what it shows: rank5's counts beside the values it
// read, or its own message and exit status, as the text is typed, ranked,
// kept in the address and reloaded; that the same texts give the same on the
// command line that the page gives, run with RANK5 (build/release/rank5 by
// default: cmake --workflow --preset release); that a damaged program or a
// changed script is refused with no counts; and that axe-core finds no
// violation. The texts generated, and the letters changed, follow from N,
// which a test's name gives (by default a new one each run). With
// --screenshot it runs no test but writes the README's picture of the page,
// from Chromium. A browser is found on the PATH, or in the environment's
// CHROMIUM or FIREFOX; as root, Chromium runs without its sandbox, which it
// refuses to run as root. Needs the npm packages of tests/page (npm ci
// --prefix tests/page).
import { strict as assert } from 'node:assert';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { randomInt } from 'node:crypto';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const axe = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const args = process.argv.slice(2);
const option = (name) => { const at = args.indexOf(name); return at < 0 ? null : args.splice(at, 2)[1]; };
const screenshot = option('--screenshot');
const program = resolve(option('--program') ?? fileURLToPath(new URL('../../build/release/rank5', import.meta.url)));
const seed = Number(option('--seed') ?? randomInt(2 ** 31));
const browsers = [];
for (let b; (b = option('--browser'));) browsers.push(b);
const page = resolve(args[0] ?? '');
if (!args[0] || !Number.isSafeInteger(seed)) {
  console.error('usage: node tests/page/page.test.mjs PAGE [--browser chromium|firefox]... [--program RANK5] [--seed N] [--screenshot PNG]');
  process.exit(2);
}
// What this process starts, each in a process group of its own (the
// browsers and the server), ends with it, and so does what it writes: where
// it ends at a stop (SIGINT, SIGTERM) too.
const groups = new Set();
const scratch = new Set();
process.on('exit', () => {
  for (const leader of groups) {
    try { process.kill(-leader, 'SIGKILL'); } catch { /* gone already */ }
  }
  for (const folder of scratch) rmSync(folder, { recursive: true, force: true });
});
process.on('SIGINT', () => process.exit(130));
process.on('SIGTERM', () => process.exit(143));
const scratchFolder = (name) => { const folder = mkdtempSync(join(tmpdir(), name)); scratch.add(folder); return folder; };

const which = (name) => { try { return execFileSync('sh', ['-c', 'command -v "$1"', 'sh', name], { encoding: 'utf8' }).trim(); } catch { return ''; } };

// A browser of KIND, headless, whose network reaches nothing but
// 127.0.0.1; Firefox in its dark mode, Chromium in its light one.
// Puppeteer's own handling of a stop ends one browser of two: this process
// ends them; closed closes one and forgets it.
async function launch(kind, profile) {
  const browser = await start(kind, profile);
  groups.add(browser.process().pid);
  return browser;
}
async function closed(browser) {
  const leader = browser.process().pid;
  await browser.close();
  groups.delete(leader);
}
function start(kind, profile) {
  const stops = { handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false };
  if (kind === 'firefox') {
    return puppeteer.launch({
      ...stops,
      browser: 'firefox',
      executablePath: process.env.FIREFOX || which('firefox-esr') || which('firefox'),
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: { 'network.proxy.type': 1, 'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 9,
        'network.proxy.ssl': '127.0.0.1', 'network.proxy.ssl_port': 9, 'network.dns.disabled': true,
        'network.proxy.allow_hijacking_localhost': false, 'layout.css.prefers-color-scheme.content-override': 0 },
    });
  }
  return puppeteer.launch({
    ...stops,
    executablePath: process.env.CHROMIUM || which('chromium'),
    headless: true,
    userDataDir: profile,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--proxy-server=127.0.0.1:9',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
}

// A server of PAGE alone, on 127.0.0.1, in a process group of its own, as
// any plain web host serves it; stopped when this process ends, or is
// stopped. It writes its port, then the path of each request, a line each.
function serve() {
  const server = spawn(process.execPath, ['-e', `
    const [file, name] = process.argv.slice(1);
    const body = require('node:fs').readFileSync(file);
    require('node:http').createServer((request, response) => {
      console.log(request.url);
      const found = decodeURIComponent(new URL(request.url, 'http://h').pathname) === '/' + name;
      response.writeHead(found ? 200 : 404, { 'Content-Type': found ? 'text/html; charset=utf-8' : 'text/plain' });
      response.end(found ? body : 'not found\\n');
    }).listen(0, '127.0.0.1', function listening() { console.log(this.address().port); });
  `, page, basename(page)], { detached: true, stdio: ['ignore', 'pipe', 'inherit'] });
  server.unref();
  server.stdout.unref();
  groups.add(server.pid);
  const paths = [];
  const port = new Promise((found, failed) => {
    server.on('exit', (code) => failed(new Error(`the server stopped (${code})`)));
    createInterface({ input: server.stdout }).on('line', (line) => { if (paths.push(line) === 1) found(Number(line)); });
  });
  return { port, paths };
}

// A generator of numbers in [0, 1), the same for the same SEED.
function generator(state) {
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t ^= t + Math.imul(t ^ (t >>> 7), 61 | t);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
}

// N texts for rank5: values of every size and sign, ties, what is not a
// value (in ASCII and not, and half a surrogate pair), what the command
// line must quote, every C-locale white space and none, in fives and not.
function texts(random, n) {
  const pick = (xs) => xs[Math.floor(random() * xs.length)];
  const value = () => pick([
    () => String(Math.floor(random() * 7) - 3),
    () => String(Math.floor(random() * 2 ** 32) - 2 ** 31),
    () => pick(['2147483647', '-2147483648', '2147483648', '-2147483649', '9'.repeat(40), '+0', '-0', '007', '+12']),
  ])();
  const other = () => pick(['x', '3.5', '-', '+', '--1', '1e3', '0x1f', "'", "it's", '"', '\\', '%s', '$(id)', '\u00a0',
    'é', '\u0663', '\u{1f600}', '\ud800', '1,5', 'a'.repeat(40)]);
  const space = () => pick([' ', ' ', ' ', '\n', '\t', '\v', '\f', '\r\n', '  \n ', '']);
  return Array.from({ length: n }, () => {
    const length = pick([0, 3, 4, 5, 5, 5, 5, 5, 6, 7]);
    const parts = Array.from({ length }, () => (random() < 0.85 ? value() : other()));
    return parts.map((part) => space() + part).join('') + (random() < 0.5 ? space() : '');
  });
}

// What the page shows.
const shown = (tab) => tab.evaluate(() => {
  const $ = (id) => document.getElementById(id);
  return {
    ok: !$('result').hidden && $('failure').hidden,
    refused: !$('failure').hidden,
    broken: $('broken').hidden ? null : $('broken').textContent,
    unproven: $('unproven') !== null && getComputedStyle($('unproven')).display !== 'none',
    unread: $('unread') !== null && !$('unread').hidden,
    rows: [...document.querySelectorAll('#rows tr')].map((row) => [...row.cells].map((cell) => cell.textContent)),
    output: $('output').value ?? $('output').textContent,
    message: $('message').textContent,
    status: $('status').textContent,
    long: $('long') !== null && !$('long').hidden,
    announced: $('announce').textContent,
    command: $('command').textContent,
    same: !$('command').closest('section').hidden,
    input: $('input').value,
    hash: location.hash,
    ranked: Number(document.body.dataset.ranked || 0),
  };
});

const ranked = (tab, times) => tab.waitForFunction((n) => Number(document.body.dataset.ranked || 0) >= n, {}, times);

const command = (text) => `printf '%s\\n' '${text.replace(/'/g, "'\\''")}' | rank5`;

const ctrlEnter = async (tab) => {
  await tab.keyboard.down('Control');
  await tab.keyboard.press('Enter');
  await tab.keyboard.up('Control');
};

// Types TEXT in place of the input's, key by key; what the page shows once
// it has followed it.
async function type(tab, text) {
  await tab.$eval('#input', (field) => { field.focus(); field.select(); });
  await tab.keyboard.press('Backspace');
  await tab.type('#input', text);
  await tab.waitForFunction((line) => document.getElementById('command').textContent === line, {}, command(text));
  return shown(tab);
}

// Puts TEXT in the input and ranks it, by the button or, TYPED, by typing it
// and Ctrl+Enter; what the page then shows.
async function rank(tab, text, typed = false) {
  const before = (await shown(tab)).ranked;
  if (typed) {
    await type(tab, text);
    await ctrlEnter(tab);
  } else {
    await tab.$eval('#input', (field, value) => { field.value = value; }, text);
    await tab.click('#rank');
  }
  await tab.waitForFunction((n) => Number(document.body.dataset.ranked || 0) > n
    && document.getElementById('announce').textContent !== '', {}, before);
  return shown(tab);
}

const violations = async (tab) => {
  await tab.evaluate(axe);
  const found = await tab.evaluate(async () => (await window.axe.run(document)).violations
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
  return found;
};

const counts = (rows) => rows.map((row) => row[1]);

// The page, with the text of its one inline script changed by CHANGE.
function withScript(html, change) {
  const start = html.indexOf('<script>') + '<script>'.length;
  const end = html.indexOf('</script>', start);
  return html.slice(0, start) + change(html.slice(start, end)) + html.slice(end);
}

// What a command line that the page gives writes, with rank5 the program
// RANK5, and what it gives rank5 to read (with cat as rank5).
const commandLine = (() => {
  let bins = null;
  return (line) => {
    if (!bins) {
      assert.ok(existsSync(program), `no ${program}: build it (cmake --workflow --preset release), or name one with --program`);
      const folder = scratchFolder('rank5-command-');
      bins = [program, which('cat')].map((file, k) => {
        const bin = join(folder, String(k));
        mkdirSync(bin);
        symlinkSync(file, join(bin, 'rank5'));
        return bin;
      });
    }
    const [rank5, cat] = bins.map((bin) => spawnSync('sh', ['-c', line], { env: { PATH: `${bin}:/usr/bin:/bin` } }));
    return { out: rank5.stdout.toString(), err: rank5.stderr.toString(), status: rank5.status, input: cat.stdout };
  };
})();

// The same texts for every browser.
const generated = texts(generator(seed), 40);

const withBrowser = (kind, served) => async (t) => {
  const profile = scratchFolder('rank5-page-');
  const browser = await launch(kind, profile);
  let last = null;
  // A fresh tab at URL (the page, by default), once the page has ranked or
  // said it cannot, where WAIT.
  const open = async ({ url = pathToFileURL(page).href, size = { width: 480, height: 900 }, wait = true } = {}) => {
    await last?.close();
    const tab = await browser.newPage();
    last = tab;
    await tab.bringToFront();
    await tab.setViewport(size);
    tab.requested = [];
    tab.errors = [];
    tab.on('request', (request) => tab.requested.push(request.url()));
    tab.on('pageerror', (error) => tab.errors.push(error.message));
    await tab.goto(url);
    if (wait) await tab.waitForFunction(() => document.body.dataset.ranked || !document.getElementById('broken').hidden);
    return tab;
  };
  try {
    await t.test('ranks as rank5 does, beside the values it read', async () => {
      const tab = await open();
      const cases = [
        ['example', '30 10 30 20 50', [['30', '2'], ['10', '0'], ['30', '2'], ['20', '1'], ['50', '4']]],
        ['ties', '7 7 7 7 7', Array(5).fill(['7', '0'])],
        ['extremes', '2147483647 -2147483648 0 -1 1',
          [['2147483647', '4'], ['-2147483648', '0'], ['0', '2'], ['-1', '1'], ['1', '3']]],
        ['lines_and_signs', '+3\n1\t3\r\n2\f5 and the rest', [['+3', '2'], ['1', '0'], ['3', '2'], ['2', '1'], ['5', '4']]],
        ['far_whitespace', `${' '.repeat(1 << 20)}3 1 3 2 5`, [['3', '2'], ['1', '0'], ['3', '2'], ['2', '1'], ['5', '4']]],
      ];
      for (const [name, text, rows] of cases) {
        const s = await rank(tab, text);
        assert.ok(s.ok && !s.unproven, `${name}: ${JSON.stringify(s)}`);
        assert.deepEqual(s.rows, rows, name);
        assert.equal(s.output, rows.map(([, count]) => `${count}\n`).join(''), name);
        assert.equal(s.announced, `The counts are ${counts(rows).join(', ')}.`, name);
        assert.equal(s.hash, text.length < 1000 ? `#input=${encodeURIComponent(s.input)}` : '', `${name}: its address`);
      }
      // Nothing but the page itself is fetched (a data: address never leaves the browser).
      assert.deepEqual(tab.requested.filter((url) => url !== pathToFileURL(page).href && !url.startsWith('data:')), []);
    });

    await t.test('shows a refusal as rank5 wrote it, with what was refused, and says it plainly', async () => {
      const tab = await open();
      const cases = [
        ['not_an_integer', '1 x 3 4 5', 'rank5: value 2 is not an integer: "x"', 'value 2 is not an integer'],
        ['fraction', '1 2 3.5 4 5', 'rank5: value 4 is not an integer: ".5"', 'value 4 is not an integer'],
        ['no_break_space', '1 2 3\u00a04 5', 'rank5: value 4 is not an integer: "\\xc2\\xa04"', 'value 4 is not an integer'],
        ['quotes', '1 2 3 4 x":"y', 'rank5: value 5 is not an integer: "x\\":\\"y"', 'value 5 is not an integer'],
        ['too_few', '1 2 3', 'rank5: input ended after 3 of 5 values', 'input ended after 3 of 5 values'],
        ['empty', '', 'rank5: input ended after 0 of 5 values', 'input ended after 0 of 5 values'],
        ['out_of_range', '2147483648 1 2 3 4', 'rank5: value 1 is out of range: "2147483648"', 'value 1 is out of range'],
      ];
      for (const [name, text, message, said] of cases) {
        const s = await rank(tab, text);
        assert.ok(s.refused && !s.ok, `${name}: ${JSON.stringify(s)}`);
        assert.equal(s.message, `${message}\n`, name);
        assert.equal(s.status, '1', name);
        assert.equal(s.announced, `rank5 refused the input: ${said}. Its exit status is 1.`, name);
      }
    });

    await t.test(`gives what its command line gives, for ${generated.length} texts generated from seed ${seed}`, async () => {
      const tab = await open();
      // Each ranked by Rank; the page shows the result as the click returns.
      const pages = await tab.evaluate((list) => list.map((text) => {
        const $ = (id) => document.getElementById(id);
        $('input').value = text;
        $('rank').click();
        return {
          input: $('input').value, ok: !$('result').hidden && $('failure').hidden, refused: !$('failure').hidden,
          rows: [...document.querySelectorAll('#rows tr')].map((row) => [...row.cells].map((cell) => cell.textContent)),
          output: $('output').value ?? $('output').textContent, message: $('message').textContent, status: $('status').textContent,
          command: $('command').textContent,
        };
      }), generated);
      pages.forEach((s, k) => {
        const what = `text ${k}, ${JSON.stringify(generated[k])}: ${JSON.stringify(s)}`;
        const line = commandLine(s.command);
        assert.deepEqual(line.input, Buffer.from(`${s.input}\n`), `${what}: its command line gives rank5 another text`);
        if (line.status === 0) {
          assert.ok(s.ok && line.err === '', what);
          assert.equal(s.output, line.out, what);
          // Each count is that of the value beside it.
          const read = s.rows.map(([value]) => BigInt(value));
          assert.deepEqual(counts(s.rows), read.map((v) => String(read.filter((w) => w < v).length)), what);
        } else {
          assert.ok(s.refused, what);
          assert.equal(s.message, line.err, what);
          assert.equal(s.status, String(line.status), what);
        }
      });
    });

    await t.test('follows the text as it is typed, and says each asked result, the same too', async () => {
      const tab = await open();
      assert.equal((await type(tab, '5 4 3 2 1')).output, '4\n3\n2\n1\n0\n');
      assert.equal((await shown(tab)).announced, '', 'typing says nothing');
      const first = await rank(tab, '5 4 3 2 1', true);
      assert.equal(first.announced, 'The counts are 4, 3, 2, 1, 0.');
      await tab.evaluate(() => {
        window.said = [];
        new MutationObserver(() => window.said.push(document.getElementById('announce').textContent))
          .observe(document.getElementById('announce'), { childList: true, characterData: true, subtree: true });
      });
      await tab.click('#rank');
      await tab.waitForFunction(() => window.said.includes('The counts are 4, 3, 2, 1, 0.'));
    });

    await t.test('for a text too long to follow, shows no result of another text, and keeps none in its address', async () => {
      const tab = await open();
      for (const example of ['1 2 3.5 4 5', '7 3 7 3 9']) {
        await tab.click(`[data-example="${example}"]`);
        assert.equal((await shown(tab)).hash, `#input=${encodeURIComponent(example)}`, example);
        // A megabyte pasted in.
        const text = await tab.$eval('#input', (field) => {
          field.value = `${' '.repeat(1 << 20)}9 9 9 9 9`;
          field.dispatchEvent(new Event('input', { bubbles: true }));
          return field.value;
        });
        // The page follows typing in a task of its own, queued before this one.
        await tab.evaluate(() => new Promise((done) => { setTimeout(done, 0); }));
        const s = await shown(tab);
        assert.ok(s.long, `${example}: it does not say that Rank ranks the text`);
        assert.ok(!s.ok && !s.refused, `${example}: a result of another text is shown`);
        assert.ok(!s.same, `${example}: a command line of another text is shown`);
        assert.equal(s.hash, '', `${example}: the address keeps a text no longer there`);
        if (example === '1 2 3.5 4 5') assert.deepEqual(await violations(tab), [], 'a long text');
      }
      await tab.reload();
      await ranked(tab, 1);
      let s = await shown(tab);
      assert.ok(s.ok && !s.long && s.command === command(s.input) && s.input !== '7 3 7 3 9', `reloaded: ${JSON.stringify(s)}`);
      // Back to the text ranked before it, then Forward to where the long
      // text was, which no address holds: the text in the box is ranked, and
      // the address holds it.
      for (const move of ['goBack', 'goForward']) {
        const before = (await shown(tab)).ranked;
        await tab[move]();
        await tab.waitForFunction((n) => Number(document.body.dataset.ranked) > n, {}, before);
        s = await shown(tab);
        assert.ok(s.ok && !s.long && s.input === '7 3 7 3 9' && s.hash === `#input=${encodeURIComponent(s.input)}`,
          `${move}: ${JSON.stringify(s)}`);
      }
      s = await rank(tab, `${' '.repeat(1 << 20)}9 9 9 9 9`);
      assert.ok(s.ok && !s.long && s.same, 'ranked');
      assert.deepEqual(counts(s.rows), ['0', '0', '0', '0', '0']);
      assert.equal(s.command, command(s.input));
    });

    await t.test('keeps the text in its address, over a reload, and Back returns to each text ranked', async () => {
      const tab = await open();
      await rank(tab, '9 8 7 6 5');
      const text = "1 2 3 4 5 'the rest'";
      let s = await rank(tab, text);
      assert.equal(s.hash, `#input=${encodeURIComponent(text)}`);
      assert.equal(s.command, `printf '%s\\n' '1 2 3 4 5 '\\''the rest'\\''' | rank5`);
      await tab.reload();
      await ranked(tab, 1);
      assert.equal((await shown(tab)).input, text);
      assert.deepEqual(counts((await shown(tab)).rows), ['0', '1', '2', '3', '4']);
      // Typed and asked for, twice, then typed: Back returns to each text
      // asked for, the latest first, and Forward to the text typed last.
      await rank(tab, '1 1 2 2 3', true);
      await rank(tab, '4 4 4 4 1', true);
      assert.equal((await type(tab, '5 5 5 5 5')).hash, `#input=${encodeURIComponent('5 5 5 5 5')}`);
      const moves = [['goBack', '4 4 4 4 1'], ['goBack', '1 1 2 2 3'], ['goBack', text], ['goBack', '9 8 7 6 5'],
        ['goForward', text], ['goForward', '1 1 2 2 3'], ['goForward', '4 4 4 4 1'], ['goForward', '5 5 5 5 5']];
      for (const [move, expected] of moves) {
        await tab[move]();
        await tab.waitForFunction((line) => document.getElementById('command').textContent === line, {}, command(expected));
        s = await shown(tab);
        assert.equal(s.input, expected, move);
      }
      assert.deepEqual(counts(s.rows), ['0', '0', '0', '0', '0']);
      const fresh = await open({ url: `${pathToFileURL(page).href}#input=${encodeURIComponent('3 3 1 1 2')}` });
      assert.deepEqual(counts((await shown(fresh)).rows), ['3', '3', '0', '0', '2']);
      assert.deepEqual(fresh.errors, []);
    });

    await t.test('says that an address it cannot read cannot be read, and goes on', async () => {
      for (const cut of ['%', '%FF', '%E0%A4%A', '1%202%20%E2%82']) {
        const what = `#input=${cut}`;
        const tab = await open({ url: `${pathToFileURL(page).href}${what}` });
        let s = await shown(tab);
        assert.ok(s.unread && s.broken === null && s.ok, `${what}, opened: ${JSON.stringify(s)}`);
        assert.deepEqual(counts(s.rows), ['2', '0', '2', '1', '4'], what);
        assert.equal(s.hash, `#input=${encodeURIComponent(s.input)}`, `${what}: the address does not follow the text`);
        await rank(tab, '4 3 2 1 0');
        assert.ok(!(await shown(tab)).unread, `${what}: still said after the text changed`);
        await tab.evaluate((hash) => { location.hash = hash; }, what);
        await tab.waitForFunction(() => !document.getElementById('unread').hidden);
        s = await shown(tab);
        assert.ok(s.ok && s.input === '4 3 2 1 0' && s.broken === null, `${what}, set: ${JSON.stringify(s)}`);
        await tab.evaluate(() => { location.hash = '#input=5%201%201%201%201'; });
        await tab.waitForFunction(() => (document.getElementById('output').value ?? document.getElementById('output').textContent) === '4\n0\n0\n0\n0\n');
        assert.ok(!(await shown(tab)).unread, `${what}: still said of an address read`);
        assert.deepEqual(tab.errors, [], what);
      }
    });

    await t.test('refuses a damaged program, showing no counts', async () => {
      const html = readFileSync(page, 'utf8');
      const at = html.indexOf('<script id="rank5-wasm"');
      const start = html.indexOf('\n', at) + 1;
      const end = html.indexOf('</script>', start);
      const module = Buffer.from(html.slice(start, end).replace(/\s+/g, ''), 'base64');
      // A custom section more: a module that compiles and runs as the
      // release's does, but is not its bytes.
      const grown = Buffer.concat([module, Buffer.from([0, 5, 4, ...Buffer.from('more')])]).toString('base64');
      const damages = {
        grown: `${html.slice(0, start)}${grown}\n${html.slice(end)}`,
        header: html.slice(0, start) + 'BGFz' + html.slice(start + 4),
        middle: html.slice(0, start + 4000) + 'AAAAAAAA' + html.slice(start + 4008),
        truncated: html.slice(0, start + 4001) + html.slice(end),
        not_base64: html.slice(0, start + 100) + '*' + html.slice(start + 101),
      };
      const dir = scratchFolder('rank5-damaged-');
      try {
        for (const [name, text] of Object.entries(damages)) {
          const file = join(dir, `${name}.html`);
          writeFileSync(file, text);
          const tab = await open({ url: pathToFileURL(file).href });
          const s = await shown(tab);
          assert.ok(s.broken?.startsWith('The page cannot run rank5: ') && !s.unproven, `${name}: ${JSON.stringify(s)}`);
          assert.ok(!s.ok && !s.refused && s.rows.length === 0, name);
          assert.ok(await tab.$eval('#rank', (button) => button.disabled), name);
          assert.equal(await tab.$eval('#broken', (box) => box.getAttribute('role')), 'alert');
        }
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
      // A run that throws, after one that ranked, leaves no counts; the next
      // that runs shows its own.
      const tab = await open();
      await tab.evaluate(() => {
        window.instance = WebAssembly.Instance;
        WebAssembly.Instance = function thrown() { throw new Error('no memory'); };
      });
      await tab.$eval('#input', (field) => { field.value = '9 9 9 9 1'; });
      await tab.click('#rank');
      await tab.waitForFunction(() => !document.getElementById('broken').hidden);
      let s = await shown(tab);
      assert.equal(s.broken, 'The page cannot run rank5: rank5 stopped with an error (no memory).');
      assert.ok(!s.ok && !s.refused && s.same && s.command === command('9 9 9 9 1'), JSON.stringify(s));
      await tab.evaluate(() => { WebAssembly.Instance = window.instance; });
      s = await rank(tab, '9 9 9 9 1');
      assert.ok(s.ok && s.broken === null, JSON.stringify(s));
      assert.deepEqual(counts(s.rows), ['1', '1', '1', '1', '0']);
    });

    await t.test(`refuses its script changed by a letter, and says it cannot run, for letters chosen from seed ${seed}`, async () => {
      const html = readFileSync(page, 'utf8');
      const random = generator(seed);
      const dir = scratchFolder('rank5-changed-');
      try {
        for (let n = 0; n < 5; n += 1) {
          let what;
          const changed = withScript(html, (script) => {
            const letters = [...script.matchAll(/[A-Za-z]/g)];
            const { index, 0: letter } = letters[Math.floor(random() * letters.length)];
            const others = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'.replace(letter, '');
            const other = others[Math.floor(random() * others.length)];
            what = `${JSON.stringify(script.slice(index - 20, index + 20))}, its ${letter} at ${index} made ${other}`;
            return script.slice(0, index) + other + script.slice(index + 1);
          });
          const file = join(dir, `${n}.html`);
          writeFileSync(file, changed);
          const tab = await open({ url: pathToFileURL(file).href, wait: false });
          const s = await shown(tab);
          assert.ok(s.unproven && !s.ok && !s.refused && s.rows.length === 0 && s.ranked === 0, `${what}: ${JSON.stringify(s)}`);
          assert.match(await tab.$eval('#unproven', (p) => p.textContent), /^The page cannot run rank5: its script has not\s+run/);
          assert.ok(await tab.$eval('#rank', (button) => button.disabled), what);
        }
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
    });

    await t.test('brings the result into view, and keeps the text box there where both fit', async () => {
      for (const [size, both] of [[{ width: 360, height: 400 }, false], [{ width: 1280, height: 800 }, true]]) {
        const tab = await open({ size });
        for (const text of ['1 2 3 4 x', '3 1 3 2 5', `${'0'.repeat(100)}7 1 2 3 4`]) {
          await tab.evaluate(() => window.scrollTo(0, 0));
          await rank(tab, text, true);
          const box = await tab.evaluate(() => {
            const at = (id) => document.getElementById(id).getBoundingClientRect();
            const result = at(document.getElementById('result').hidden ? 'failure' : 'result');
            return { top: result.top, bottom: result.bottom, input: [at('input').top, at('input').bottom],
              height: window.innerHeight, width: document.documentElement.scrollWidth };
          });
          const what = `${size.width}x${size.height}, ${text}: ${JSON.stringify(box)}`;
          assert.ok(box.top >= -1 && box.top < box.height, what);
          assert.ok(box.width <= size.width, `${what}: the page is wider than its window`);
          if (both) assert.ok(box.bottom <= box.height + 1 && box.input[0] >= -1 && box.input[1] <= box.height + 1, what);
        }
      }
    });

    await t.test('at 360 px, long values wrap, but not the counts nor their header, and what rank5 wrote does not scroll', async () => {
      const tab = await open({ size: { width: 360, height: 640 } });
      assert.ok((await rank(tab, `${'0'.repeat(60)}5 -${'0'.repeat(60)}2 3 4 1`)).ok);
      const lines = await tab.$$eval('th:last-child, td:last-child', (cells) => cells.map((cell) => {
        const range = document.createRange();
        range.selectNodeContents(cell);
        return [cell.textContent, range.getClientRects().length];
      }));
      assert.deepEqual(lines, [['count', 1], ...['4', '0', '2', '3', '1'].map((count) => [count, 1])]);
      assert.ok(await tab.evaluate(() => document.documentElement.scrollWidth) <= 360, 'the long values do not wrap');
      const output = await tab.$eval('#output', (box) => [box.scrollHeight, box.clientHeight]);
      assert.ok(output[0] <= output[1], `what rank5 wrote scrolls: ${output}`);
    });

    await t.test('takes Tab through its controls in order', async () => {
      const tab = await open();
      for (const [example, copy] of [['7 3 7 3 9', 'copy-output'], ['1 2 3.5 4 5', 'copy-message']]) {
        await tab.click(`[data-example="${example}"]`);
        await tab.focus('#input');
        const order = ['input'];
        for (let k = 0; k < 7; k += 1) {
          await tab.keyboard.press('Tab');
          order.push(await tab.evaluate(() => document.activeElement.id || document.activeElement.dataset.example
            || document.activeElement.localName));
        }
        assert.deepEqual(order, ['input', 'rank', '7 3 7 3 9', '2147483647 -2147483648 0 -1 1', '1 2 3.5 4 5', copy,
          'copy-command', 'summary'], example);
      }
    });

    await t.test('served over http from 127.0.0.1, ranks, keeps its address and fetches nothing more', async () => {
      const url = `http://127.0.0.1:${await served.port}/${encodeURIComponent(basename(page))}?from=a%20link`;
      const asked = served.paths.length;
      const tab = await open({ url: `${url}#input=${encodeURIComponent('4 4 1 1 2')}` });
      let s = await shown(tab);
      assert.ok(s.ok && !s.unproven, JSON.stringify(s));
      assert.deepEqual(counts(s.rows), ['3', '3', '0', '0', '2']);
      s = await rank(tab, '1 2 3.5 4 5', true);
      assert.ok(s.refused, JSON.stringify(s));
      assert.equal(await tab.evaluate(() => location.href), `${url}#input=${encodeURIComponent('1 2 3.5 4 5')}`);
      await tab.reload();
      await ranked(tab, 1);
      assert.ok((await shown(tab)).refused, 'reloaded');
      // Browsers ask a web host for its icon, whatever the page.
      const fetched = served.paths.slice(asked).filter((path) => path !== '/favicon.ico');
      const { pathname, search } = new URL(url);
      assert.deepEqual(fetched, [`${pathname}${search}`, `${pathname}${search}`], 'what the server was asked');
      assert.deepEqual(tab.requested.filter((address) => !address.startsWith(url) && !address.startsWith('data:')), []);
      // Firefox's policy refuses the icon that it asks of a web host, and says so.
      assert.deepEqual(tab.errors.filter((error) => !/^Content-Security-Policy: .*\/favicon\.ico /.test(error)), []);
    });

    await t.test('the examples rank, and axe finds no violation, opened, refused and with the notices open', async () => {
      const tab = await open();
      assert.deepEqual(await violations(tab), [], 'opened');
      await tab.click('[data-example="1 2 3.5 4 5"]');
      await tab.waitForFunction(() => !document.getElementById('failure').hidden);
      assert.deepEqual(await violations(tab), [], 'refused');
      await tab.click('[data-example="7 3 7 3 9"]');
      await tab.waitForFunction(() => (document.getElementById('output').value ?? document.getElementById('output').textContent) === '2\n0\n2\n0\n4\n');
      await tab.click('summary');
      assert.deepEqual(await violations(tab), [], 'with the notices open');
    });

    if (kind === 'firefox') {
      await t.test('in the dark, its scrollbars are dark', async () => {
        const tab = await open();
        assert.ok(await tab.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), 'the page is not in the dark');
        await tab.click('summary');
        const notices = await tab.$('#notices');
        const bar = await notices.evaluate((box) => ({ width: box.offsetWidth - box.clientWidth - 2 * box.clientLeft, border: box.clientLeft }));
        assert.ok(bar.width > 0, 'the notices have no scrollbar to look at');
        const png = await notices.screenshot({ encoding: 'base64' });
        // The scrollbar's mean luminance, from 0 (black) to 255 (white).
        const light = await tab.evaluate(async (image, { width, border }) => {
          const picture = new Image();
          picture.src = `data:image/png;base64,${image}`;
          await picture.decode();
          const canvas = document.createElement('canvas');
          canvas.width = picture.width;
          canvas.height = picture.height;
          const context = canvas.getContext('2d');
          context.drawImage(picture, 0, 0);
          const { data } = context.getImageData(picture.width - border - width, border, width, picture.height - 2 * border);
          let sum = 0;
          for (let at = 0; at < data.length; at += 4) sum += 0.2126 * data[at] + 0.7152 * data[at + 1] + 0.0722 * data[at + 2];
          return sum / (data.length / 4);
        }, png, bar);
        assert.ok(light < 128, `the notices' scrollbar is light: ${light.toFixed(0)} of 255`);
      });
    }

    if (kind === 'chromium') {
      await t.test('says without JavaScript that it needs it, and what does the same', async () => {
        await last?.close();
        const tab = await browser.newPage();
        last = tab;
        await tab.setJavaScriptEnabled(false);
        await tab.goto(pathToFileURL(page).href);
        const text = await tab.$eval('main noscript', (n) => n.textContent);
        assert.match(text.replace(/\s+/g, ' '), /This page needs JavaScript.*printf '3 1 3 2 5\\n' \| rank5/);
        assert.ok(await tab.$eval('#rank', (button) => button.disabled), 'Rank does nothing without JavaScript');
        assert.equal((await shown(tab)).unproven, false, 'it says that its script was refused');
      });
    }
  } finally {
    await closed(browser);
    rmSync(profile, { recursive: true, force: true });
  }
};

if (screenshot) {
  const profile = scratchFolder('rank5-page-');
  const browser = await launch('chromium', profile);
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 480, height: 900 });
    await tab.goto(pathToFileURL(page).href);
    await ranked(tab, 1);
    await tab.screenshot({ path: screenshot });
  } finally {
    await closed(browser);
    rmSync(profile, { recursive: true, force: true });
  }
} else {
  // The browsers side by side: each waits on its pages more than it
  // computes.
  const served = serve();
  test('the page', { concurrency: true }, async (t) => {
    await Promise.all((browsers.length ? browsers : ['chromium', 'firefox']).map((kind) => t.test(kind, withBrowser(kind, served))));
  });
}
