// The page's script: runs the rank5.wasm that the page holds, once its bytes
// are proven to be the release's, with browser_wasi_shim's WASI, on the text
// typed as its standard input, and shows what it writes and how it exits.
// The ranking is rank5's own; this only reads back the values rank5 read, to
// set each beside its count. The page's address holds the text, after its
// #, so that it can be kept, shared and reloaded.
import { WASI, File, OpenFile, ConsoleStdout } from '@bjorn3/browser_wasi_shim';

const $ = (id) => document.getElementById(id);

// Texts up to this many characters (the input's data-follow) are ranked as
// they are typed; a longer one when Rank is pressed.
const followed = Number($('input').dataset.follow);

// SHA-256, in full here: the page may be opened where the browser's own
// (crypto.subtle) is not given, from a server without TLS.
function sha256(bytes) {
  const k = new Uint32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2]);
  const h = new Uint32Array([
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);
  const length = Math.ceil((bytes.length + 9) / 64) * 64;
  const data = new Uint8Array(length);
  data.set(bytes);
  data[bytes.length] = 0x80;
  const view = new DataView(data.buffer);
  view.setUint32(length - 8, Math.floor(bytes.length / 0x20000000));
  view.setUint32(length - 4, (bytes.length * 8) >>> 0);
  const w = new Uint32Array(64);
  const rotr = (x, n) => (x >>> n) | (x << (32 - n));
  for (let at = 0; at < length; at += 64) {
    for (let t = 0; t < 16; t += 1) w[t] = view.getUint32(at + t * 4);
    for (let t = 16; t < 64; t += 1) {
      const s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >>> 3);
      const s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >>> 10);
      w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    let a = h[0]; let b = h[1]; let c = h[2]; let d = h[3];
    let e = h[4]; let f = h[5]; let g = h[6]; let i = h[7];
    for (let t = 0; t < 64; t += 1) {
      const t1 = (i + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[t] + w[t]) | 0;
      const t2 = ((rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) | 0;
      i = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += i;
  }
  return [...h].map((x) => x.toString(16).padStart(8, '0')).join('');
}

// The module's bytes, as the page holds them in base64, proven to be those
// whose sum the page names; an Error that says what is wrong, where not.
function moduleBytes() {
  const holder = $('rank5-wasm');
  let binary;
  try {
    binary = atob(holder.textContent.replace(/\s+/g, ''));
  } catch {
    throw new Error('the program it holds is not valid base64');
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  if (sha256(bytes) !== holder.dataset.sha256) {
    throw new Error('the program it holds is not the release\'s: its SHA-256 is not the one the page names');
  }
  return bytes;
}

// Runs rank5 once with INPUT as its whole standard input; what it wrote to
// its standard output and error, and its exit status.
function run(module, input) {
  const decoder = { out: new TextDecoder(), err: new TextDecoder() };
  const written = { out: '', err: '' };
  const fds = [
    new OpenFile(new File(new TextEncoder().encode(input))),
    new ConsoleStdout((bytes) => { written.out += decoder.out.decode(bytes, { stream: true }); }),
    new ConsoleStdout((bytes) => { written.err += decoder.err.decode(bytes, { stream: true }); }),
  ];
  const wasi = new WASI(['rank5'], [], fds);
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport });
  const status = wasi.start(instance);
  return { out: written.out, err: written.err, status };
}

// The five values as rank5 reads them: after any C-locale whitespace, an
// optional sign and the digits that follow it.
function values(input) {
  const found = [];
  const value = /[ \t\n\v\f\r]*([+-]?[0-9]+)/y;
  for (let k = 0; k < 5; k += 1) {
    const match = value.exec(input);
    if (!match) break;
    found.push(match[1]);
  }
  return found;
}

// The command line that gives rank5 the same input.
const command = (input) => `printf '%s\\n' '${input.replace(/'/g, "'\\''")}' | rank5`;

// A sentence said to a screen reader; said again, though it is the same.
function announce(text) {
  const region = $('announce');
  region.textContent = '';
  setTimeout(() => { region.textContent = text; }, 50);
}

// Shows that the page cannot run rank5, and why; no counts stay. (Rank
// stays disabled, as the page opens, where the program cannot be had.)
function broken(text) {
  $('broken').textContent = `The page cannot run rank5: ${text}.`;
  $('broken').hidden = false;
  $('result').hidden = true;
  $('failure').hidden = true;
}

// Shows no result and no command line, for a text too long to be ranked as
// it is typed: none shown is of another text, and the browser lays out no
// command line of a megabyte at each keystroke. The page says that Rank
// ranks it.
function waiting() {
  $('result').hidden = true;
  $('failure').hidden = true;
  $('same').hidden = true;
  $('long').hidden = false;
}

// What rank5 wrote to its standard error, to be said: without the name that
// it begins with, and without the bytes that it quotes, which it writes as
// \xHH where they are not printable ASCII; the page shows them.
const plainly = (message) => message.trim().replace(/^rank5: /, '').replace(/: ".*$/s, '');

function show(input, result) {
  const ok = result.status === 0;
  $('result').hidden = !ok;
  $('failure').hidden = ok;
  $('long').hidden = true;
  if (ok) {
    const counts = result.out.split('\n').filter((line) => line !== '');
    const read = values(input);
    const rows = $('rows');
    rows.replaceChildren();
    counts.forEach((count, k) => {
      const row = rows.insertRow();
      row.insertCell().textContent = read[k] ?? '';
      row.insertCell().textContent = count;
    });
    $('output').textContent = result.out;
    return `The counts are ${counts.join(', ')}.`;
  }
  $('message').textContent = result.err;
  $('status').textContent = String(result.status);
  return `rank5 refused the input: ${plainly(result.err)}. Its exit status is ${result.status}.`;
}

// The text in the page's address: null where it holds none, undefined where
// what follows its #input= is not a text (a link cut in the middle of an
// escape, say). And the address of a text, in which a lone half of a
// surrogate pair, which no address can hold, is U+FFFD, as it is in the
// bytes that rank5 reads.
function fromAddress() {
  if (!location.hash.startsWith('#input=')) return null;
  try {
    return decodeURIComponent(location.hash.slice(7));
  } catch {
    return undefined;
  }
}
const address = (input) => `#input=${encodeURIComponent(input.replace(/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, '\ufffd'))}`;

// The longest address that holds a text; a longer text is not kept there,
// as browsers refuse (Firefox) or cut addresses of a megabyte or two.
const kept = 64 * 1024;

// Keeps INPUT in the address, so that Back returns to what was ranked
// before: a text asked for (HOW is 'asked': Rank, Ctrl+Enter, an example)
// gets an entry of the history, and so does the text typed after it
// ('typed'), whose entry follows the typing until it is asked for in turn;
// the text of the address as the page opens ('opened') only takes the place
// of what the address held. Where the text is too long for an address, the
// address holds none.
function keep(input, how) {
  const wanted = input.length < kept && address(input).length <= kept ? address(input) : '';
  const typing = history.state?.rank5 === 'typed';
  if (location.hash === wanted && !(how === 'asked' && typing)) return;
  const url = wanted || location.pathname + location.search;
  const state = how === 'opened' ? history.state : { rank5: how };
  try {
    if (location.hash !== wanted && (how === 'asked' || (how === 'typed' && !typing))) history.pushState(state, '', url);
    else history.replaceState(state, '', url);
  } catch {
    // The address keeps what it held; the counts are shown all the same.
  }
}

function main() {
  let module;
  try {
    module = new WebAssembly.Module(moduleBytes());
  } catch (error) {
    broken(error instanceof WebAssembly.CompileError ? `the program it holds does not compile (${error.message})` : error.message);
    return;
  }

  // Ranks the text in the box; where ASKED (Rank, Ctrl+Enter, an example),
  // says the result and brings it into view. The address follows the text,
  // but as the page opens, or the history moves, to the page's own text
  // and an address that holds none.
  const rank = (how) => {
    const input = $('input').value;
    $('command').textContent = command(input);
    $('same').hidden = false;
    let said;
    try {
      said = show(input, run(module, input));
    } catch (error) {
      broken(`rank5 stopped with an error (${error.message})`);
      announce('The page cannot run rank5.');
      return;
    }
    $('broken').hidden = true;
    if (how !== 'opened') $('unread').hidden = true;
    if (how !== 'opened' || location.hash || input !== $('input').defaultValue) keep(input, how);
    if (how === 'asked') {
      announce(said);
      $($('result').hidden ? 'failure' : 'result').scrollIntoView({ block: 'nearest' });
    }
    document.body.dataset.ranked = String((Number(document.body.dataset.ranked) || 0) + 1);
    document.body.dataset.firstResult ??= String(performance.now());
  };

  // The result follows the text as it is typed, once for what is typed at
  // a time; past the size that it follows, the page shows none, and no
  // command line, until Rank. The address follows it all the same.
  let pending = false;
  $('input').addEventListener('input', () => {
    if (pending) return;
    pending = true;
    setTimeout(() => {
      pending = false;
      const input = $('input').value;
      if (input.length <= followed) {
        rank('typed');
        return;
      }
      $('unread').hidden = true;
      waiting();
      keep(input, 'typed');
    }, 0);
  });
  $('form').addEventListener('submit', (event) => {
    event.preventDefault();
    rank('asked');
  });
  $('input').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      rank('asked');
    }
  });
  for (const button of document.querySelectorAll('[data-example]')) {
    button.addEventListener('click', () => {
      $('input').value = button.dataset.example;
      rank('asked');
    });
  }
  const copy = (button, text, what) => {
    $(button).addEventListener('click', async () => {
      try {
        await navigator.clipboard.writeText(text());
        announce(`${what} copied.`);
      } catch {
        announce(`${what} could not be copied: select it, and copy it with Ctrl+C.`);
      }
    });
  };
  copy('copy-output', () => $('output').textContent, 'The five lines are');
  copy('copy-message', () => $('message').textContent, 'The message is');
  copy('copy-command', () => $('command').textContent, 'The command is');

  // The text of the address, where it holds one, when the page opens and
  // when the history moves; shown and ranked, but not said. Where the
  // address cannot be read, the page says so and ranks the text it has.
  const open = () => {
    const text = fromAddress();
    $('unread').hidden = text !== undefined;
    if (typeof text === 'string') $('input').value = text;
    rank('opened');
  };
  window.addEventListener('popstate', open);
  $('rank').disabled = false;
  open();
}

// The script runs: the message that it has not is for a page whose script
// the browser refused.
$('unproven').hidden = true;
try {
  main();
} catch (error) {
  broken(error.message);
}
