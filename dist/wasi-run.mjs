// node wasi-run.mjs PROGRAM.wasm [ARGUMENT...]
// Runs a WASI (preview1) program under Node with this process's standard
// input, output and error, and exits with the program's exit status.
//
// `process` is Node's global: importing node:process builds its namespace,
// which opens process.stdin and so makes a piped standard input non-blocking,
// and the program's reads would then fail with EAGAIN.
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: {}, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
