// node bench/page.mjs PAGE: how soon the release's page shows its first
// result, against the floor of a page that shows one at once, and its size.
// Opens PAGE from file:// in Debian's headless Chromium, driven by
// puppeteer-core, 20 times, each in a fresh tab with the network cut off,
// and takes the time from the start of the navigation to the page's first
// result, which the page records (performance.now() when it has shown the
// counts of its example); then the same for an empty page whose own script
// records that time as it runs; and, in one tab, how long the page takes
// from an input event to its result for a text of the longest length that
// it follows as it is typed (its input's data-follow), the time that the
// tab is held for each keystroke there. Prints the medians, the ratio of the
// first two, and the page's size. Needs Debian's chromium and the npm packages of tests/page
// (npm ci --prefix tests/page). Wall times vary on a shared machine: compare
// figures from runs made one after the other.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(new URL('../tests/page/', import.meta.url));
const puppeteer = require('puppeteer-core');

const loads = 20;
if (process.argv.length !== 3) {
  console.error('usage: node bench/page.mjs PAGE');
  process.exit(2);
}
const page = resolve(process.argv[2]);
const chromium = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const scratch = mkdtempSync(join(tmpdir(), 'rank5-bench-'));
const floor = join(scratch, 'floor.html');
writeFileSync(floor, '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>floor</title></head>'
  + '<body><p>0</p><script>document.body.dataset.firstResult = String(performance.now());</script></body></html>\n');

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return (s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2; };

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: join(scratch, 'profile'),
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--proxy-server=127.0.0.1:9', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});
try {
  const times = async (file) => {
    const found = [];
    for (let n = 0; n < loads; n += 1) {
      const tab = await browser.newPage();
      await tab.goto(pathToFileURL(file).href);
      await tab.waitForFunction(() => document.body.dataset.firstResult);
      found.push(Number(await tab.evaluate(() => document.body.dataset.firstResult)));
      await tab.close();
    }
    return found;
  };
  const shown = await times(page);
  const empty = await times(floor);
  const tab = await browser.newPage();
  await tab.goto(pathToFileURL(page).href);
  await tab.waitForFunction(() => document.body.dataset.firstResult);
  const [follow, typed] = await tab.evaluate(async (n) => {
    const field = document.getElementById('input');
    const length = Number(field.dataset.follow);
    const found = [];
    for (let k = 0; k < n; k += 1) {
      const before = document.body.dataset.ranked;
      field.value = `${' '.repeat(length - 9)}3 1 3 2 ${k % 10}`;
      const start = performance.now();
      field.dispatchEvent(new Event('input', { bubbles: true }));
      while (document.body.dataset.ranked === before) await new Promise((done) => { setTimeout(done, 0); });
      found.push(performance.now() - start);
    }
    return [length, found];
  }, loads);
  await tab.close();
  const size = statSync(page).size;
  const range = (xs) => `from ${Math.min(...xs).toFixed(0)} to ${Math.max(...xs).toFixed(0)} ms`;
  console.log(`Opening ${basename(page)} from file://, ${loads} loads each:`);
  console.log(`  first result ${median(shown).toFixed(0)} ms after the navigation began (median; ${range(shown)})`);
  console.log(`  an empty page's script ran ${median(empty).toFixed(0)} ms after it (median; ${range(empty)})`);
  console.log(`  the page takes ${(median(shown) / median(empty)).toFixed(1)} times the empty page's time`);
  console.log(`  a keystroke in a text of ${follow} characters, the longest followed, `
    + `shows its result in ${median(typed).toFixed(0)} ms (median of ${loads}; ${range(typed)})`);
  console.log(`  the page is ${size} bytes (${(size / 1024).toFixed(0)} KiB)`);
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
