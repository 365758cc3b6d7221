// pageHtml(MODULE, NOTICES, VERSION): rank5-VERSION.html, the page that runs
// rank5 in a browser, for release/bom.mjs write: one file that holds
// everything it needs and loads nothing from anywhere, whose policy
// (Content-Security-Policy) lets it load nothing. It holds the WASM module's
// bytes (MODULE) as they are (base64), with their SHA-256, which the page
// checks before it runs them, the script of src/page/app.mjs bundled with
// browser_wasi_shim by rollup, whose SHA-256 its policy names (the browser
// runs no other script), and the notices: those of the program (NOTICES,
// from the WASI ZIP) and those of browser_wasi_shim. The same inputs give
// the same bytes.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, 'package.json'));
const { rollup } = require('rollup');

const page = join(here, '..', 'src', 'page');
const shimFolder = join(here, 'node_modules', '@bjorn3', 'browser_wasi_shim');
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

export async function pageHtml(module, programNotices, version) {
  const shim = JSON.parse(readFileSync(join(shimFolder, 'package.json'), 'utf8'));
  const bundle = await rollup({
    input: join(page, 'app.mjs'),
    // Bare imports are the shim's, from release/node_modules.
    plugins: [{
      name: 'rank5-modules',
      resolveId(id) {
        return id === shim.name ? require.resolve(id) : null;
      },
    }],
    onwarn(warning) {
      throw new Error(`rollup: ${warning.message}`);
    },
  });
  const { output } = await bundle.generate({ format: 'iife', compact: false });
  const script = output[0].code.trimEnd();
  if (/<\/script/i.test(script)) throw new Error('the bundle holds </script>');

  const shimNotices = [
    `The page's script holds ${shim.name} ${shim.version}, under ${shim.license}:`,
    ...['LICENSE-MIT', 'LICENSE-APACHE'].map((file) => `\n==== ${shim.name}: ${file} ====\n\n${readFileSync(join(shimFolder, file), 'utf8')}`),
  ].join('\n');
  const notices = `${programNotices.replace(/\r\n/g, '\n')}\n${shimNotices}`;
  const wasm = module.toString('base64').replace(/.{1,76}/g, '$&\n').trimEnd();

  const html = readFileSync(join(page, 'page.html'), 'utf8')
    .replaceAll('@VERSION@', escape(version))
    .replaceAll('@SHIM@', escape(`${shim.name} ${shim.version}`))
    .replace('@NOTICES@', () => escape(notices))
    .replace('@WASM_SHA256@', createHash('sha256').update(module).digest('hex'))
    .replace('@WASM@', () => wasm)
    .replace('@SCRIPT@', () => script);
  // The policy names the script by the SHA-256 of the text of its element, as
  // the browser sums it, so that the browser runs no other.
  const [, inline] = html.match(/<script>([^]*?)<\/script>/);
  return html.replace('@SCRIPT_SHA256@', createHash('sha256').update(inline).digest('base64'));
}
