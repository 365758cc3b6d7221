// node tests/page/page.test.mjs PAGE [--browser chromium|firefox]... [--screenshot PNG]
// The release's page, rank5-VERSION.html, in real browsers: Debian's
// Chromium and Firefox ESR, headless, driven by puppeteer-core (over
// WebDriver BiDi for Firefox), with the network cut off. Each test opens
// PAGE from file:// and checks what it shows: rank5's counts beside the
// values it read, or its own message and exit status, as the text is
// typed, ranked, kept in the address and reloaded; that a damaged program
// is refused with no counts; and that axe-core finds no violation. With
// --screenshot it runs no test but writes the README's picture of the page,
// from Chromium. A browser is found on the PATH, or in the environment's
// CHROMIUM or FIREFOX; as root, Chromium runs without its sandbox, which it
// refuses to run as root. Needs the npm packages of tests/page (npm ci
// --prefix tests/page).
import { strict as assert } from 'node:assert';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const axe = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const args = process.argv.slice(2);
const option = (name) => { const at = args.indexOf(name); return at < 0 ? null : args.splice(at, 2)[1]; };
const screenshot = option('--screenshot');
const browsers = [];
for (let b; (b = option('--browser'));) browsers.push(b);
const page = resolve(args[0] ?? '');
if (!args[0]) {
  console.error('usage: node tests/page/page.test.mjs PAGE [--browser chromium|firefox]... [--screenshot PNG]');
  process.exit(2);
}
const which = (name) => { try { return execFileSync('sh', ['-c', 'command -v "$1"', 'sh', name], { encoding: 'utf8' }).trim(); } catch { return ''; } };

// A browser of KIND, headless, whose network reaches nothing.
async function launch(kind, profile) {
  if (kind === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX || which('firefox-esr') || which('firefox'),
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: { 'network.proxy.type': 1, 'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 9,
        'network.proxy.ssl': '127.0.0.1', 'network.proxy.ssl_port': 9, 'network.dns.disabled': true },
    });
  }
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || which('chromium'),
    headless: true,
    userDataDir: profile,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--proxy-server=127.0.0.1:9',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
}

// What the page shows.
const shown = (tab) => tab.evaluate(() => {
  const $ = (id) => document.getElementById(id);
  return {
    ok: !$('result').hidden && $('failure').hidden,
    refused: !$('failure').hidden,
    broken: $('broken').hidden ? null : $('broken').textContent,
    rows: [...document.querySelectorAll('#rows tr')].map((row) => [...row.cells].map((cell) => cell.textContent)),
    output: $('output').value,
    message: $('message').textContent,
    status: $('status').textContent,
    stale: !$('stale').hidden,
    announced: $('announce').textContent,
    command: $('command').textContent,
    input: $('input').value,
    hash: location.hash,
    ranked: Number(document.body.dataset.ranked || 0),
  };
});

const ranked = (tab, times) => tab.waitForFunction((n) => Number(document.body.dataset.ranked || 0) >= n, {}, times);

// Puts TEXT in the input and ranks it, by the button or, TYPED, by typing it
// and Ctrl+Enter; what the page then shows.
async function rank(tab, text, typed = false) {
  const before = (await shown(tab)).ranked;
  if (typed) {
    await tab.$eval('#input', (field) => { field.focus(); field.select(); });
    await tab.keyboard.press('Backspace');
    await tab.type('#input', text);
    await tab.keyboard.down('Control');
    await tab.keyboard.press('Enter');
    await tab.keyboard.up('Control');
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

const withBrowser = (kind) => async (t) => {
  const profile = mkdtempSync(join(tmpdir(), 'rank5-page-'));
  const browser = await launch(kind, profile);
  let last = null;
  const open = async (file = page, size = { width: 480, height: 900 }) => {
    await last?.close();
    const tab = await browser.newPage();
    last = tab;
    await tab.bringToFront();
    await tab.setViewport(size);
    tab.requested = [];
    tab.on('request', (request) => tab.requested.push(request.url()));
    await tab.goto(pathToFileURL(file).href);
    await tab.waitForFunction(() => document.body.dataset.ranked || !document.getElementById('broken').hidden);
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
        assert.ok(s.ok, `${name}: ${JSON.stringify(s)}`);
        assert.deepEqual(s.rows, rows, name);
        assert.equal(s.output, rows.map(([, count]) => `${count}\n`).join(''), name);
        assert.equal(s.announced, `The counts are ${counts(rows).join(', ')}.`, name);
        assert.equal(s.hash, text.length < 1000 ? `#input=${encodeURIComponent(s.input)}` : '', `${name}: its address`);
      }
      // Nothing but the page itself is fetched (a data: address never leaves the browser).
      assert.deepEqual(tab.requested.filter((url) => url !== pathToFileURL(page).href && !url.startsWith('data:')), []);
    });

    await t.test('shows a refusal as rank5 wrote it, with what was refused', async () => {
      const tab = await open();
      const cases = [
        ['not_an_integer', '1 x 3 4 5', 'rank5: value 2 is not an integer: "x"'],
        ['fraction', '1 2 3.5 4 5', 'rank5: value 4 is not an integer: ".5"'],
        ['no_break_space', '1 2 3\u00a04 5', 'rank5: value 4 is not an integer: "\\xc2\\xa04"'],
        ['too_few', '1 2 3', 'rank5: input ended after 3 of 5 values'],
        ['empty', '', 'rank5: input ended after 0 of 5 values'],
        ['out_of_range', '2147483648 1 2 3 4', 'rank5: value 1 is out of range: "2147483648"'],
      ];
      for (const [name, text, message] of cases) {
        const s = await rank(tab, text);
        assert.ok(s.refused && !s.ok, `${name}: ${JSON.stringify(s)}`);
        assert.equal(s.message, `${message}\n`, name);
        assert.equal(s.status, '1', name);
        assert.equal(s.announced, `rank5 refused the input: ${message}. Its exit status is 1.`, name);
      }
    });

    await t.test('follows the text as it is typed, and says each asked result, the same too', async () => {
      const tab = await open();
      await tab.$eval('#input', (field) => { field.focus(); field.select(); });
      await tab.keyboard.press('Backspace');
      await tab.type('#input', '5 4 3 2 1');
      await tab.waitForFunction(() => document.getElementById('output').value === '4\n3\n2\n1\n0\n');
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

    await t.test('marks the counts out of date for a text too long to follow', async () => {
      const tab = await open();
      await tab.$eval('#input', (field) => {
        field.value = `${' '.repeat(Number(field.dataset.follow))}9 9 9 9 9`;
        field.dispatchEvent(new Event('input', { bubbles: true }));
      });
      const s = await shown(tab);
      assert.ok(s.stale, 'out of date');
      assert.deepEqual(counts(s.rows), ['2', '0', '2', '1', '4']);
    });

    await t.test('keeps the text in its address, over a reload and Back', async () => {
      const tab = await open();
      await rank(tab, '9 8 7 6 5');
      const text = "1 2 3 4 5 'the rest'";
      const s = await rank(tab, text);
      assert.equal(s.hash, `#input=${encodeURIComponent(text)}`);
      assert.equal(s.command, `printf '%s\\n' '1 2 3 4 5 '\\''the rest'\\''' | rank5`);
      await tab.reload();
      await ranked(tab, 1);
      assert.equal((await shown(tab)).input, text);
      assert.deepEqual(counts((await shown(tab)).rows), ['0', '1', '2', '3', '4']);
      await tab.goBack();
      await tab.waitForFunction(() => document.getElementById('input').value === '9 8 7 6 5');
      assert.deepEqual(counts((await shown(tab)).rows), ['4', '3', '2', '1', '0']);
      const fresh = await open();
      await fresh.goto(`${pathToFileURL(page).href}#input=${encodeURIComponent('3 3 1 1 2')}`);
      await ranked(fresh, 1);
      assert.deepEqual(counts((await shown(fresh)).rows), ['3', '3', '0', '0', '2']);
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
      const dir = mkdtempSync(join(tmpdir(), 'rank5-damaged-'));
      try {
        for (const [name, text] of Object.entries(damages)) {
          const file = join(dir, `${name}.html`);
          writeFileSync(file, text);
          const tab = await open(file);
          const s = await shown(tab);
          assert.ok(s.broken?.startsWith('The page cannot run rank5: '), `${name}: ${JSON.stringify(s)}`);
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
      assert.ok(!s.ok && !s.refused, JSON.stringify(s));
      await tab.evaluate(() => { WebAssembly.Instance = window.instance; });
      s = await rank(tab, '9 9 9 9 1');
      assert.ok(s.ok && s.broken === null, JSON.stringify(s));
      assert.deepEqual(counts(s.rows), ['1', '1', '1', '1', '0']);
    });

    await t.test('brings the result into view, and wraps long values, in a small window', async () => {
      const tab = await open(page, { width: 360, height: 400 });
      for (const text of ['1 2 3 4 x', '3 1 3 2 5', `${'0'.repeat(100)}7 1 2 3 4`]) {
        await rank(tab, text);
        const box = await tab.evaluate(() => {
          const shownBox = document.getElementById(document.getElementById('result').hidden ? 'failure' : 'result');
          const r = shownBox.getBoundingClientRect();
          return { top: r.top, height: window.innerHeight, width: document.documentElement.scrollWidth };
        });
        assert.ok(box.top >= -1 && box.top < box.height, `${text}: ${JSON.stringify(box)}`);
        assert.ok(box.width <= 360, `${text}: the page is ${box.width} px wide`);
      }
    });

    await t.test('the examples rank, and axe finds no violation, opened, refused and with the notices open', async () => {
      const tab = await open();
      assert.deepEqual(await violations(tab), [], 'opened');
      await tab.click('[data-example="1 2 3.5 4 5"]');
      await tab.waitForFunction(() => !document.getElementById('failure').hidden);
      assert.deepEqual(await violations(tab), [], 'refused');
      await tab.click('[data-example="7 3 7 3 9"]');
      await tab.waitForFunction(() => document.getElementById('output').value === '2\n0\n2\n0\n4\n');
      await tab.click('summary');
      assert.deepEqual(await violations(tab), [], 'with the notices open');
    });

    if (kind === 'chromium') {
      await t.test('says without JavaScript that it needs it, and what does the same', async () => {
        await last?.close();
        const tab = await browser.newPage();
        last = tab;
        await tab.setJavaScriptEnabled(false);
        await tab.goto(pathToFileURL(page).href);
        const text = await tab.$eval('noscript', (n) => n.textContent);
        assert.match(text.replace(/\s+/g, ' '), /This page needs JavaScript.*printf '3 1 3 2 5\\n' \| rank5/);
        assert.ok(await tab.$eval('#rank', (button) => button.disabled), 'Rank does nothing without JavaScript');
      });
    }
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
};

if (screenshot) {
  const profile = mkdtempSync(join(tmpdir(), 'rank5-page-'));
  const browser = await launch('chromium', profile);
  try {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 480, height: 900 });
    await tab.goto(pathToFileURL(page).href);
    await ranked(tab, 1);
    await tab.screenshot({ path: screenshot });
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
} else {
  // The browsers side by side: each waits on its pages more than it
  // computes.
  test('the page', { concurrency: true }, async (t) => {
    await Promise.all((browsers.length ? browsers : ['chromium', 'firefox']).map((kind) => t.test(kind, withBrowser(kind))));
  });
}
