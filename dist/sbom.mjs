// node dist/sbom.mjs DIR VERSION EPOCH <MANIFEST >BOM
// Writes the release's bill of materials, in CycloneDX 1.5 JSON: every
// artifact in DIR with its sha256; each target's program with its sha256,
// its licence, and the components linked into it (the Debian source
// packages, as package URLs), each at the version linked and with its
// licence; and which artifacts hold which program. MANIFEST has one line
// for each target: its name, the JSON that packaging wrote of its program
// (cmake/notices.cmake), and the artifacts that hold the program. The same
// inputs give the same bytes.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';

const [dir, version, epoch] = process.argv.slice(2);
const sha256 = (file) => createHash('sha256').update(readFileSync(`${dir}/${file}`)).digest('hex');
// A package URL's version is percent-encoded: a Debian version may hold an
// epoch's colon and a plus.
const purl = (source, at) => `pkg:deb/debian/${source}@${encodeURIComponent(at)}?arch=source`;

const files = readdirSync(dir).filter((f) => f !== 'SHA256SUMS' && !f.endsWith('.cdx.json')).sort();
const programs = [];
const libraries = new Map();
const dependencies = [];
const holders = new Map();
for (const line of readFileSync(0, 'utf8').split('\n').filter((l) => l.trim())) {
  const [target, json, ...artifacts] = line.trim().split(/\s+/);
  const program = JSON.parse(readFileSync(json, 'utf8'));
  const ref = `program:${target}`;
  programs.push({
    type: 'application',
    'bom-ref': ref,
    name: 'rank5',
    version,
    description: `rank5 for the release target ${target}`,
    hashes: [{ alg: 'SHA-256', content: program.sha256 }],
    licenses: [{ expression: program.licence }],
    properties: [{ name: 'rank5:target', value: target }],
  });
  const linked = [];
  for (const c of program.components) {
    const id = purl(c.source, c.version);
    linked.push(id);
    const library = libraries.get(id) ?? {
      type: 'library',
      'bom-ref': id,
      name: c.source,
      version: c.version,
      purl: id,
      licenses: [{ expression: c.licence }],
      packages: new Set(),
    };
    for (const p of c.packages) library.packages.add(`debian:package=${p}`);
    for (const b of c.builders) library.packages.add(`debian:built-by=${b}`);
    libraries.set(id, library);
  }
  dependencies.push({ ref, dependsOn: [...new Set(linked)].sort() });
  for (const artifact of artifacts) holders.set(artifact, ref);
}

const artifacts = files.map((file) => ({
  type: 'file',
  'bom-ref': `file:${file}`,
  name: file,
  version,
  hashes: [{ alg: 'SHA-256', content: sha256(file) }],
  ...(holders.has(file) ? {} : { licenses: [{ license: { id: 'MIT' } }], description: 'the source of the release' }),
}));
for (const file of files) {
  if (holders.has(file)) dependencies.push({ ref: `file:${file}`, dependsOn: [holders.get(file)] });
}

const components = [
  ...artifacts,
  ...programs,
  ...[...libraries.values()]
    .sort((a, b) => a['bom-ref'].localeCompare(b['bom-ref']))
    .map(({ packages, ...library }) => ({
      ...library,
      properties: [...packages].sort().map((p) => {
        const [name, value] = p.split(/=(.*)/);
        return { name, value };
      }),
    })),
];
dependencies.sort((a, b) => a.ref.localeCompare(b.ref));

// A name-based (version 5) UUID from the artifacts' sums: the same release
// has the same serial number, another release another.
const digest = createHash('sha1')
  .update(Buffer.from('6ba7b8119dad11d180b400c04fd430c8', 'hex'))  // the URL namespace
  .update(artifacts.map((a) => `${a.hashes[0].content}  ${a.name}\n`).join(''))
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
  specVersion: '1.5',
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
