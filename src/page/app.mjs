// The page's script: runs the rank5.wasm that the page holds, with
// browser_wasi_shim's WASI, on the text typed as its standard input, and
// shows what it writes and how it exits. The ranking is rank5's own; this
// only reads back the values rank5 read, to set each beside its count.
import { WASI, File, OpenFile, ConsoleStdout } from '@bjorn3/browser_wasi_shim';

const $ = (id) => document.getElementById(id);

// The module's bytes, as the page holds them in base64.
function moduleBytes() {
  const text = $('rank5-wasm').textContent.replace(/\s+/g, '');
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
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

function show(input, result) {
  const ok = result.status === 0;
  $('result').hidden = !ok;
  $('failure').hidden = ok;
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
    $('output').value = result.out;
    $('announce').textContent = `rank5 wrote the counts ${counts.join(', ')}.`;
  } else {
    $('message').textContent = result.err;
    $('status').textContent = String(result.status);
    $('announce').textContent = `${result.err.trim()} Exit status ${result.status}.`;
  }
  document.body.dataset.ranked = String((Number(document.body.dataset.ranked) || 0) + 1);
  document.body.dataset.firstResult ??= String(performance.now());
}

async function main() {
  const module = await WebAssembly.compile(moduleBytes());
  const rank = () => {
    const input = $('input').value;
    show(input, run(module, input));
  };
  $('form').addEventListener('submit', (event) => {
    event.preventDefault();
    rank();
  });
  $('input').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      rank();
    }
  });
  $('copy').addEventListener('click', async () => {
    const output = $('output');
    output.select();
    try {
      await navigator.clipboard.writeText(output.value);
      $('announce').textContent = 'The five lines are copied.';
    } catch {
      $('announce').textContent = 'The five lines are selected: copy them with Ctrl+C.';
    }
  });
  rank();
}

main();
