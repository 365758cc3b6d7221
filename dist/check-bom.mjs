// node dist/check-bom.mjs BOM SUMS OUT
// dist/check's reading of a release's bill of materials: that it is valid
// CycloneDX 1.6 (by CycloneDX's own library); that every package URL is one
// that a purl library parses and writes back the same (canonical), naming a
// Debian source package of Debian 12; that every licence expression parses
// as SPDX, with ids of the SPDX list or LicenseRef-; that it gives every
// file of SHA256SUMS but itself with its sum, and nothing else; and that
// every reference it makes resolves. Each problem is a line on standard
// output. For the other checks it writes, into the folder OUT:
//   programs    "ARTIFACT TARGET SHA256 KIND" for each program an artifact holds
//   licences    "ARTIFACT LICENCE" of that program, in SPDX
//   components  "ARTIFACT SOURCE VERSION SOURCE-FILE LICENCE" for each
//               component linked into it (SOURCE-FILE is - where the release
//               carries no source of it)
//   linked      "ARTIFACT SOURCE VERSION FILE" for each file linked
// The bill of materials is data: nothing in it is run.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const CDX = require('@cyclonedx/cyclonedx-library');
const { PackageURL } = require('packageurl-js');
const parseSpdx = require('spdx-expression-parse');
const spdxIds = new Set(require('spdx-license-ids'));
const spdxExceptions = new Set(require('spdx-exceptions'));

const [bomFile, sumsFile, out] = process.argv.slice(2);
const problems = [];
const text = readFileSync(bomFile, 'utf8');

const errors = await new CDX.Validation.JsonStrictValidator(CDX.Spec.Version.v1dot6).validate(text);
if (errors) problems.push(`it is not valid CycloneDX 1.6: ${JSON.stringify(errors)}`);
let bom;
try {
  bom = JSON.parse(text);
} catch (error) {
  console.log(`it is not JSON: ${error.message}`);
  process.exit(0);
}

// Every component, nested ones too, with the file of the release it is in.
const all = [];
const walk = (list, file) => {
  for (const c of list ?? []) {
    all.push([c, file ?? c.name]);
    walk(c.components, file ?? c.name);
  }
};
walk(bom.components);

// An SPDX expression's licence and exception ids.
function spdxProblems(expression, where) {
  let tree;
  try {
    tree = parseSpdx(expression);
  } catch (error) {
    return [`${where}: '${expression}' is not an SPDX expression`];
  }
  const found = [];
  const visit = (node) => {
    if (node.conjunction) {
      visit(node.left);
      visit(node.right);
      return;
    }
    if (node.license && !node.license.startsWith('LicenseRef-') && !spdxIds.has(node.license)) {
      found.push(`${where}: ${node.license} is not an id of the SPDX licence list`);
    }
    if (node.exception && !spdxExceptions.has(node.exception)) {
      found.push(`${where}: ${node.exception} is not an id of the SPDX exception list`);
    }
  };
  visit(tree);
  return found;
}

const refs = new Set([bom.metadata?.component?.['bom-ref'], ...all.map(([c]) => c['bom-ref'])]);
for (const [c, file] of all) {
  const where = c['bom-ref'] ?? file;
  for (const l of c.licenses ?? []) {
    if (l.expression) problems.push(...spdxProblems(l.expression, where));
    if (l.license?.id && !spdxIds.has(l.license.id)) problems.push(`${where}: ${l.license.id} is not an SPDX id`);
  }
  if (c.purl) {
    let parsed;
    try {
      parsed = PackageURL.fromString(c.purl);
    } catch (error) {
      problems.push(`${where}: its package URL '${c.purl}' does not parse: ${error.message}`);
      continue;
    }
    if (parsed.toString() !== c.purl) {
      problems.push(`${where}: its package URL '${c.purl}' is not canonical: '${parsed.toString()}'`);
    }
    const name = parsed.namespace && parsed.type === 'npm' ? `${parsed.namespace}/${parsed.name}` : parsed.name;
    const debian = parsed.type === 'deb' && parsed.namespace === 'debian' && parsed.qualifiers?.distro === 'debian-12' &&
        parsed.qualifiers?.arch === 'source';
    if (!(debian || parsed.type === 'npm') || name !== c.name || parsed.version !== c.version) {
      problems.push(`${where}: its package URL '${c.purl}' is not that of the Debian 12 source or the npm package ${c.name} ${c.version}`);
    }
  }
}
for (const d of bom.dependencies ?? []) {
  if (!refs.has(d.ref)) problems.push(`a dependency names ${d.ref}, which is no component`);
  for (const r of d.dependsOn ?? []) if (!refs.has(r)) problems.push(`${d.ref} depends on ${r}, which is no component`);
}
if (!(bom.dependencies ?? []).some((d) => d.ref === bom.metadata?.component?.['bom-ref'])) {
  problems.push('its metadata component has no dependency entry');
}

// The files: SHA256SUMS's, each with its sum, and no others.
const bomName = bomFile.replace(/.*\//, '');
const listed = new Map(readFileSync(sumsFile, 'utf8').split('\n').filter(Boolean).map((line) => {
  const [sum, name] = line.split(/ [ *]/);
  return [name, sum];
}));
const files = new Map((bom.components ?? []).filter((c) => c.type === 'file').map((c) => [c.name, c]));
for (const [name, sum] of listed) {
  if (name === bomName) continue;
  if (!files.has(name)) problems.push(`it does not list ${name}`);
  else if (files.get(name).hashes?.[0]?.content !== sum) problems.push(`it gives ${name} another sum`);
}
for (const name of files.keys()) {
  if (!listed.has(name)) problems.push(`it lists ${name}, which SHA256SUMS does not`);
}

const programs = [];
const licences = [];
const components = [];
const linked = [];
for (const [name, file] of files) {
  for (const p of (file.components ?? []).filter((c) => c.type === 'application')) {
    const target = p.properties?.find((q) => q.name === 'rank5:target')?.value ?? '-';
    const kind = p.properties?.find((q) => q.name === 'rank5:needs-glibc') ? 'dynamic' : '-';
    programs.push(`${name} ${target} ${p.hashes?.[0]?.content ?? '-'} ${kind}`);
    // A program's licence is MIT and all of its components': a conjunction,
    // of which a choice of licences can only be a term in parentheses.
    const conjuncts = [];
    const gather = (node) => {
      if (node.conjunction === 'and') {
        gather(node.left);
        gather(node.right);
      } else {
        conjuncts.push(node);
      }
    };
    try {
      gather(parseSpdx(p.licenses?.[0]?.expression ?? ''));
      if (!conjuncts.some((n) => n.license === 'MIT' && !n.exception)) {
        problems.push(`${name}: its program's licence is not MIT and its components' licences`);
      }
    } catch {
      // spdxProblems has named it.
    }
    licences.push(`${name} ${p.licenses?.[0]?.expression ?? '-'}`);
    for (const l of (p.components ?? []).filter((c) => c.type === 'library')) {
      const source = l.externalReferences?.find((r) => r.type === 'source-distribution')?.url ?? '-';
      components.push(`${name} ${l.name} ${l.version} ${source} ${l.licenses?.[0]?.expression ?? '-'}`);
      for (const q of l.properties ?? []) {
        if (q.name === 'rank5:linked') linked.push(`${name} ${l.name} ${l.version} ${q.value}`);
      }
    }
  }
}
const write = (file, lines) => writeFileSync(`${out}/${file}`, lines.length ? `${lines.join('\n')}\n` : '');
write('programs', programs);
write('licences', licences);
write('components', components);
write('linked', linked);
for (const p of problems) console.log(p);
