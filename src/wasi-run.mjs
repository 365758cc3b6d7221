#!/usr/bin/env -S node --no-warnings
// ./wasi-run.mjs PROGRAM.wasm [ARGUMENT...], or node wasi-run.mjs ...
// Runs a WASI (preview1) program under Node.js 18.20 or later with this
// process's standard input, output and error, and exits with the program's
// exit status.
//
// Node's warnings would land among the program's own on standard error: the
// first line keeps them all off, and started by `node` the runner drops the
// warning that loading node:wasi gives, which is why that is imported here and
// not above. `process` is Node's global: importing node:process builds its
// namespace, which opens process.stdin and so makes a piped standard input
// non-blocking, and the program's reads would then fail with EAGAIN.
process.removeAllListeners('warning');
const { readFile } = await import('node:fs/promises');
const { WASI } = await import('node:wasi');

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: {}, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
