// node dist/sbom.mjs DIR VERSION EPOCH <MANIFEST >BOM
// Writes the release's bill of materials, in CycloneDX 1.6 JSON. It lists
// every file of the release in DIR with its sha256, but itself and
// SHA256SUMS. What a file holds is nested in it: each package or archive
// holds the program of its target, with its sha256 and licence, and each
// program holds the components linked into it: one for each build, the
// Debian binary packages whose files the link used, named by the package
// URL of the Debian source their code comes from. A dynamic program depends
// on the system's glibc. The complete source that the release carries for a
// component is named as its source distribution.
//
// MANIFEST has a line for each target, "program NAME JSON ARTIFACT...", with
// the JSON that packaging wrote of its program (cmake/notices.cmake) and the
// artifacts that hold it; for each source the release carries, "source FILE
// SOURCE VERSION"; and for the page, "page FILE TARGET", the target whose
// program it holds, with the browser WASI from dist/node_modules. The same
// inputs give the same bytes.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';

const [dir, version, epoch] = process.argv.slice(2);
const sha256 = (file) => createHash('sha256').update(readFileSync(`${dir}/${file}`)).digest('hex');

// A package URL as the purl specification writes one for a Debian source
// package, in canonical form: the name percent-encoded, the version too but
// for the epoch's colon and the plus, which it leaves as they are, and the
// qualifiers sorted by key. dist/check compares each with what a purl
// library makes of it.
const version_ = (text) => encodeURIComponent(text).replace(/%3A/g, ':').replace(/%2B/g, '+');
const purl = (source, at) =>
  `pkg:deb/debian/${encodeURIComponent(source)}@${version_(at)}?arch=source&distro=debian-12`;

const manifest = readFileSync(0, 'utf8').split('\n').filter((l) => l.trim()).map((l) => l.trim().split(/\s+/));
const files = readdirSync(dir).filter((f) => f !== 'SHA256SUMS' && !f.endsWith('.cdx.json')).sort();
const sources = new Map(); // the file of each source the release carries, by "SOURCE VERSION"
for (const [kind, file, source, at] of manifest) {
  if (kind === 'source') sources.set(`${source} ${at}`, file);
}

const property = (name, value) => ({ name, value });
const dependencies = [{ ref: 'rank5', dependsOn: [] }];
const systemGlibc = 'system:glibc';
let dynamic = false;

// The program of TARGET as the artifact FILE holds it.
function program(file, target, json) {
  const ref = `${file}#rank5`;
  const components = json.components.map((c) => {
    const id = `${ref}#${c.source}@${c.version}`;
    const carried = sources.get(`${c.source} ${c.version}`);
    const component = {
      type: 'library',
      'bom-ref': id,
      name: c.source,
      version: c.version,
      purl: purl(c.source, c.version),
      licenses: [{ expression: c.licence }],
      properties: [
        ...c.packages.map((p) => property('debian:package', p)),
        ...c.builders.map((b) => property('debian:built-by', b)),
        ...c.files.map((f) => property('rank5:linked', f)),
      ],
    };
    if (carried) {
      component.externalReferences = [{
        type: 'source-distribution',
        url: carried,
        comment: 'the complete source, in this release',
        hashes: [{ alg: 'SHA-256', content: sha256(carried) }],
      }];
    }
    dependencies.push({ ref: id, dependsOn: [] });
    return component;
  });
  const needs = json.kind === 'dynamic' ? [systemGlibc] : [];
  dynamic ||= needs.length > 0;
  dependencies.push({ ref, dependsOn: needs });
  return {
    type: 'application',
    'bom-ref': ref,
    name: 'rank5',
    version,
    description: `rank5 for the release target ${target}`,
    hashes: [{ alg: 'SHA-256', content: json.sha256 }],
    licenses: [{ expression: json.licence }],
    properties: [
      property('rank5:target', target),
      ...(json.glibc ? [property('rank5:needs-glibc', json.glibc)] : []),
    ],
    components,
  };
}

const held = new Map(); // FILE -> [target, JSON of its program]
const programs = new Map(); // TARGET -> JSON of its program
for (const [kind, target, json, ...artifacts] of manifest) {
  if (kind !== 'program') continue;
  const data = JSON.parse(readFileSync(json, 'utf8'));
  programs.set(target, data);
  for (const artifact of artifacts) held.set(artifact, [target, data]);
}
// The page holds its target's program, and the browser WASI it runs under.
const pages = new Map(); // FILE -> target
for (const [kind, file, target] of manifest) {
  if (kind === 'page') pages.set(file, target);
}
const shim = JSON.parse(readFileSync(new URL('node_modules/@bjorn3/browser_wasi_shim/package.json', import.meta.url), 'utf8'));
const carriedFiles = new Map([...sources].map(([key, file]) => [file, key]));

const components = files.map((file) => {
  const component = {
    type: 'file',
    'bom-ref': `file:${file}`,
    name: file,
    version,
    hashes: [{ alg: 'SHA-256', content: sha256(file) }],
  };
  if (held.has(file)) {
    const [target, data] = held.get(file);
    component.components = [program(file, target, data)];
  } else if (pages.has(file)) {
    const target = pages.get(file);
    const ref = `${file}#${shim.name}@${shim.version}`;
    component.description = 'the page that runs rank5 in a web browser';
    component.licenses = [{ license: { id: 'MIT' } }];
    component.components = [program(file, target, programs.get(target)), {
      type: 'library',
      'bom-ref': ref,
      name: shim.name,
      version: shim.version,
      purl: `pkg:npm/${shim.name.split('/').map(encodeURIComponent).join('/')}@${shim.version}`,
      licenses: [{ expression: shim.license }],
    }];
    dependencies.push({ ref, dependsOn: [] });
  } else if (carriedFiles.has(file)) {
    const [source, at] = carriedFiles.get(file).split(' ');
    component.description = `the complete source of ${source} ${at}, as Debian ships it`;
    component.properties = [property('rank5:source-of', purl(source, at))];
  } else if (file.endsWith('.buildinfo')) {
    component.description = 'the Debian packages, with their versions, that built the release';
  } else {
    component.description = 'the source of the release';
    component.licenses = [{ license: { id: 'MIT' } }];
  }
  dependencies.push({ ref: `file:${file}`, dependsOn: [] });
  return component;
});
if (dynamic) {
  components.push({
    type: 'library',
    'bom-ref': systemGlibc,
    name: 'glibc',
    description: 'the C library of the system that a dynamic program runs on, not part of the release',
    scope: 'required',
  });
  dependencies.push({ ref: systemGlibc, dependsOn: [] });
}
dependencies.sort((a, b) => a.ref.localeCompare(b.ref));

// A name-based (version 5) UUID from the files' sums: the same release has
// the same serial number, another release another.
const digest = createHash('sha1')
  .update(Buffer.from('6ba7b8119dad11d180b400c04fd430c8', 'hex'))  // the URL namespace
  .update(components.filter((c) => c.type === 'file').map((c) => `${c.hashes[0].content}  ${c.name}\n`).join(''))
  .digest('hex');
const uuid = [
  digest.slice(0, 8),
  digest.slice(8, 12),
  `5${digest.slice(13, 16)}`,
  ((parseInt(digest.slice(16, 18), 16) & 0x3f) | 0x80).toString(16) + digest.slice(18, 20),
  digest.slice(20, 32),
].join('-');

const bom = {
  bomFormat: 'CycloneDX',
  specVersion: '1.6',
  serialNumber: `urn:uuid:${uuid}`,
  version: 1,
  metadata: {
    timestamp: new Date(Number(epoch) * 1000).toISOString().replace(/\.000Z$/, 'Z'),
    component: {
      type: 'application',
      'bom-ref': 'rank5',
      name: 'rank5',
      version,
      licenses: [{ license: { id: 'MIT' } }],
    },
  },
  components,
  dependencies,
};
process.stdout.write(`${JSON.stringify(bom, null, 2)}\n`);
