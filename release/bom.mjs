// The release's documents, written once its targets are packaged: the page,
// the record of the toolchain, the bill of materials, in CycloneDX 1.6 JSON,
// from the components documents that packaging left in each target's build
// folder (release/components.mjs), and SHA256SUMS; and the bill of
// materials read to check a release against it. The bill of materials of a
// release is data: nothing in it is run.
//
//   node release/bom.mjs write DIR MANIFEST VERSION EPOCH BUILD COMMIT ENVIRONMENT PACKAGES FETCHED
//       the documents of the release in DIR, whose files MANIFEST lists
//       ("TARGET KIND FILE" lines), whose targets were built in BUILD/NAME,
//       written into DIR: the page (release/page.mjs), the record of what
//       built it, made from COMMIT, in ENVIRONMENT, with PACKAGES and what
//       was FETCHED (each a list, a space between), the bill of materials,
//       and then its SHA256SUMS
//   node release/bom.mjs record BOM RECORD
//       the bill of materials BOM, which release/make wrote, as it would be
//       with RECORD for the release's record of the toolchain
//   node release/bom.mjs check BOM SUMS
//   node release/bom.mjs contents BOM ARTIFACT [--program FILE] [--notices FILE] [--licence SPDX]
//       the problems, one a line, of the bill of materials (valid CycloneDX,
//       package URLs, SPDX expressions, every file of SUMS with its sum, the
//       sources that the programs' licences ask for); and of what the ARTIFACT
//       holds, against it (the program's sum, the notices, the RPM's
//       License)
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { commonLicences, dep5Names, dep5Text, idsOf, licenceText, textHeading } from './components.mjs';
import { pageHtml } from './page.mjs';
import { readTable, root, targets } from './tables.mjs';

const require = createRequire(import.meta.url);
const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');
const property = (name, value) => ({ name, value });

// A package URL as the purl specification writes one for a Debian source
// package, in canonical form: the name percent-encoded, the version too but
// for the epoch's colon and the plus, which it leaves as they are, and the
// qualifiers sorted by key. The check compares each with what a purl
// library makes of it.
const version_ = (text) => encodeURIComponent(text).replace(/%3A/g, ':').replace(/%2B/g, '+');
const purl = (source, at) =>
  `pkg:deb/debian/${encodeURIComponent(source)}@${version_(at)}?arch=source&distro=debian-12`;

// The components document of each target built in BUILD, by target.
function documents(build) {
  const found = new Map();
  for (const target of targets().values()) {
    const file = `${build}/${target.name}/notices/rank5-components.json`;
    if (existsSync(file)) found.set(target.name, JSON.parse(readFileSync(file, 'utf8')));
  }
  return found;
}

const byteOrder = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b));
const run = (command, ...args) => execFileSync(command, args, { encoding: 'utf8', maxBuffer: 1 << 28 });

// The installed packages that builds depend on, as Debian's .buildinfo lists
// them: WANTED and everything they depend on, each as "NAME:ARCH (=
// VERSION)", in byte order. A dependency is the installed package of that
// name (or that provides it) of the depending package's architecture, else
// of any.
function toolchain(wanted) {
  const native = run('dpkg', '--print-architecture').trim();
  const at = new Map();
  const by = new Map();
  const add = (name, pkg) => by.set(name, [...(by.get(name) ?? []), pkg]);
  const format = '${db:Status-Status}\t${Package}:${Architecture}\t${Version}\t${Depends}, ${Pre-Depends}\t${Provides}\n';
  for (const row of run('dpkg-query', '-W', `-f=${format}`).split('\n')) {
    const [status, pkg, version, depends, provides = ''] = row.split('\t');
    if (status !== 'installed') continue;
    at.set(pkg, { version, depends, arch: pkg.split(':')[1] });
    add(pkg.split(':')[0], pkg);
    const names = provides.split(',').map((v) => v.replace(/\(.*/, '').replace(/ /g, ''));
    for (const p of names.filter(Boolean)) add(p, pkg);
  }
  // The installed package that NAME[:ARCH] names for a package of FROM.
  const resolve = (spec, from) => {
    const [name, arch = from] = spec.replace(/:any$/, '').split(':');
    const candidates = by.get(name) ?? [];
    return candidates.find((c) => [arch, 'all'].includes(at.get(c).arch)) ?? candidates[0];
  };
  const seen = new Set();
  const queue = wanted.map((w) => resolve(w, native)).filter(Boolean);
  for (const pkg of queue) {
    if (seen.has(pkg)) continue;
    seen.add(pkg);
    for (const dependency of at.get(pkg).depends.split(',')) {
      const found = dependency.split('|').map((v) => v.replace(/\(.*/, '').replace(/ /g, '')).filter(Boolean)
        .map((v) => resolve(v, at.get(pkg).arch)).find(Boolean);
      if (found) queue.push(found);
    }
  }
  return [...seen].map((pkg) => `${pkg} (= ${at.get(pkg).version})`).sort(byteOrder);
}

// The release's record of what built it, as Debian's .buildinfo gives one:
// the packages that release/make needs (PACKAGES) and what they depend on,
// with their versions, those it fetched by version (FETCHED,
// NAME[:ARCH]=VERSION), and the npm packages that the page is built with.
// release/check names the differences when its rebuild differs.
function recordText(version, commit, environment, packages, fetched) {
  const list = (lines) => lines.map((line, i) => ` ${line}${i < lines.length - 1 ? ',' : ''}\n`).join('');
  const fetchedLines = [...new Set(fetched.map((spec) => {
    const [name, at] = [spec.replace(/=.*/, ''), spec.replace(/^[^=]*=/, '')];
    return `${name.includes(':') ? name : `${name}:all`} (= ${at})`;
  }))].sort(byteOrder);
  const npm = ['rollup', '@bjorn3/browser_wasi_shim'].map((name) => `${name} (= ${
    JSON.parse(readFileSync(`${root}/release/node_modules/${name}/package.json`, 'utf8')).version})`).sort(byteOrder);
  return `Format: 1.0\nSource: rank5\nSource-Commit: ${commit}\nVersion: ${version}\n`
    + `Build-Architecture: ${run('dpkg', '--print-architecture').trim()}\nBuild-Environment: ${environment}\n`
    + `Installed-Build-Depends:\n${list(toolchain(packages))}Fetched-Build-Depends:\n${list(fetchedLines)}`
    + `Npm-Build-Depends:\n${list(npm)}`;
}

async function write(dir, manifest, version, epoch, build, commit, environment, packages, fetched) {
  // Each file of the release, with its target (- for none) and kind.
  const listed = new Map(readFileSync(manifest, 'utf8').trim().split('\n').map((line) => line.split(' '))
    .map(([target, kind, file]) => [file, { target, kind }]));
  const named = (kind) => [...listed].find(([, l]) => l.kind === kind)[0];
  // The page, from the WASI ZIP's own rank5.wasm and notices, and the
  // record of what built the release, before the bill of materials, which
  // gives their sums.
  const kinds = targets();
  const zip = [...listed].find(([, l]) => l.kind === 'zip' && kinds.get(l.target)?.kind === 'wasm')?.[0];
  if (zip) {
    const member = (name) => execFileSync('unzip', ['-p', `${dir}/${zip}`, `*/${name}`], { maxBuffer: 1 << 28 });
    const page = await pageHtml(member('rank5.wasm'), member('NOTICES').toString('utf8'), version);
    writeFileSync(`${dir}/${named('page')}`, page);
  }
  writeFileSync(`${dir}/${named('buildinfo')}`,
    recordText(version, commit, environment, packages.split(' ').filter(Boolean), fetched.split(' ').filter(Boolean)));
  const docs = documents(build);
  const files = [...listed.keys()].filter((f) => !['bom', 'sums'].includes(listed.get(f).kind)).sort();
  // The complete source that the release carries of a component, by
  // "SOURCE VERSION", where the release holds it.
  const carried = new Map();
  for (const doc of docs.values()) {
    for (const c of doc.components) {
      if (c['source-file'] && files.includes(c['source-file'])) carried.set(`${c.source} ${c.version}`, c['source-file']);
    }
  }
  const carriedFiles = new Map([...carried].map(([key, file]) => [file, key]));
  const dependencies = [{ ref: 'rank5', dependsOn: [] }];
  const systemGlibc = 'system:glibc';
  let dynamic = false;

  // The program of TARGET as the artifact FILE holds it: each build linked
  // into it, the Debian binary packages whose files the link used, named by
  // the package URL of the Debian source their code comes from. A dynamic
  // program depends on the system's glibc.
  const program = (file, target, json) => {
    const ref = `${file}#rank5`;
    const components = json.components.map((c) => {
      const id = `${ref}#${c.source}@${c.version}`;
      const source = carried.get(`${c.source} ${c.version}`);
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
      if (source) {
        component.externalReferences = [{
          type: 'source-distribution',
          url: source,
          comment: 'the complete source, in this release',
          hashes: [{ alg: 'SHA-256', content: sha256(`${dir}/${source}`) }],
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
  };

  const pageTarget = [...targets().values()].find((t) => t.kind === 'wasm' && docs.has(t.name))?.name;
  const shim = JSON.parse(readFileSync(`${root}/release/node_modules/@bjorn3/browser_wasi_shim/package.json`, 'utf8'));

  const components = files.map((file) => {
    const { target, kind } = listed.get(file);
    const component = {
      type: 'file',
      'bom-ref': `file:${file}`,
      name: file,
      version,
      hashes: [{ alg: 'SHA-256', content: sha256(`${dir}/${file}`) }],
    };
    if (docs.has(target)) {
      component.components = [program(file, target, docs.get(target))];
    } else if (kind === 'page' && pageTarget) {
      // The page holds its target's program, and the browser WASI it runs under.
      const ref = `${file}#${shim.name}@${shim.version}`;
      component.description = 'the page that runs rank5 in a web browser';
      component.licenses = [{ license: { id: 'MIT' } }];
      component.components = [program(file, pageTarget, docs.get(pageTarget)), {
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
      component.version = at;
      component.description = `the complete source of ${source} ${at}, as Debian ships it`;
      component.properties = [property('rank5:source-of', purl(source, at))];
    } else if (kind === 'buildinfo') {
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

  const bom = {
    bomFormat: 'CycloneDX',
    specVersion: '1.6',
    serialNumber: serial(components),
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
  // Then the sums of every file of DIR, the bill of materials among them, in
  // byte order, as sha256sum writes them.
  writeFileSync(`${dir}/${named('bom')}`, `${JSON.stringify(bom, null, 2)}\n`);
  const all = readdirSync(dir).filter((f) => statSync(`${dir}/${f}`).isFile() && f !== named('sums')).sort(byteOrder);
  writeFileSync(`${dir}/${named('sums')}`, all.map((f) => `${sha256(`${dir}/${f}`)}  ${f}\n`).join(''));
}

// A name-based (version 5) UUID from the sums of the files among the
// components: the same release has the same serial number, another release
// another.
function serial(components) {
  const digest = createHash('sha1')
    .update(Buffer.from('6ba7b8119dad11d180b400c04fd430c8', 'hex')) // the URL namespace
    .update(components.filter((c) => c.type === 'file').map((c) => `${c.hashes[0].content}  ${c.name}\n`).join(''))
    .digest('hex');
  return `urn:uuid:${[
    digest.slice(0, 8),
    digest.slice(8, 12),
    `5${digest.slice(13, 16)}`,
    ((parseInt(digest.slice(16, 18), 16) & 0x3f) | 0x80).toString(16) + digest.slice(18, 20),
    digest.slice(20, 32),
  ].join('-')}`;
}

// The bill of materials BOM, as release/make writes it, as it would be with
// RECORD for the release's record of the toolchain: its sum, and the serial
// number made from the sums.
function withRecord(bomFile, recordFile) {
  const bom = JSON.parse(readFileSync(bomFile, 'utf8'));
  const name = recordFile.replace(/.*\//, '');
  const record = bom.components.find((c) => c.type === 'file' && c.name === name);
  if (!record) throw new Error(`${bomFile} lists no ${name}`);
  record.hashes[0].content = sha256(recordFile);
  bom.serialNumber = serial(bom.components);
  process.stdout.write(`${JSON.stringify(bom, null, 2)}\n`);
}

// ---- Reading a release's bill of materials.

// The bill of materials in FILE, and its programs: for each artifact of the
// release, the program it holds (a CycloneDX application), with its target,
// and the libraries linked into it.
function read(file) {
  const bom = JSON.parse(readFileSync(file, 'utf8'));
  const programs = new Map();
  for (const f of (bom.components ?? []).filter((c) => c.type === 'file')) {
    for (const p of (f.components ?? []).filter((c) => c.type === 'application')) {
      programs.set(f.name, {
        target: p.properties?.find((q) => q.name === 'rank5:target')?.value,
        sha256: p.hashes?.[0]?.content,
        licence: p.licenses?.[0]?.expression,
        libraries: (p.components ?? []).filter((c) => c.type === 'library').map((l) => ({
          name: l.name,
          version: l.version,
          licence: l.licenses?.[0]?.expression,
          source: l.externalReferences?.find((r) => r.type === 'source-distribution')?.url,
          linked: (l.properties ?? []).filter((q) => q.name === 'rank5:linked').map((q) => q.value),
        })),
      });
    }
  }
  return { bom, programs };
}

// The conjuncts of an SPDX expression's tree, at its top level.
function conjuncts(node, found = []) {
  if (node.conjunction === 'and') {
    conjuncts(node.left, found);
    conjuncts(node.right, found);
  } else {
    found.push(node);
  }
  return found;
}

async function check(bomFile, sumsFile) {
  const CDX = require('@cyclonedx/cyclonedx-library');
  const { PackageURL } = require('packageurl-js');
  const parseSpdx = require('spdx-expression-parse');
  const spdxIds = new Set(require('spdx-license-ids'));
  const spdxExceptions = new Set(require('spdx-exceptions'));
  const problems = [];
  const text = readFileSync(bomFile, 'utf8');
  const errors = await new CDX.Validation.JsonStrictValidator(CDX.Spec.Version.v1dot6).validate(text);
  if (errors) problems.push(`it is not valid CycloneDX 1.6: ${JSON.stringify(errors)}`);
  let bom;
  let programs;
  try {
    ({ bom, programs } = read(bomFile));
  } catch (error) {
    return [`it is not JSON: ${error.message}`];
  }

  // Every component, nested ones too.
  const all = [];
  const walk = (list, file) => {
    for (const c of list ?? []) {
      all.push([c, file ?? c.name]);
      walk(c.components, file ?? c.name);
    }
  };
  walk(bom.components);

  // An SPDX expression's licence and exception ids.
  const spdxProblems = (expression, where) => {
    let tree;
    try {
      tree = parseSpdx(expression);
    } catch {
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
  };

  const refs = new Set([bom.metadata?.component?.['bom-ref'], ...all.map(([c]) => c['bom-ref'])]);
  for (const [c, file] of all) {
    const where = c['bom-ref'] ?? file;
    for (const l of c.licenses ?? []) {
      if (l.expression) problems.push(...spdxProblems(l.expression, where));
      if (l.license?.id && !spdxIds.has(l.license.id)) problems.push(`${where}: ${l.license.id} is not an SPDX id`);
    }
    if (!c.purl) continue;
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

  // Each program: its licence is MIT and all of its components', a
  // conjunction, of which a choice of licences can only be a term in
  // parentheses; the artifacts of one target hold one program; a static
  // Linux program holds glibc, whose source the release carries; and a
  // program that links a component under the LGPL, but for files that
  // data/components frees from it (glibc's start files), names its complete
  // source.
  const kinds = targets();
  const exempt = new Map();
  for (const row of readTable('components')) {
    if (!row.files.includes('*') && row.carried === '-') {
      exempt.set(row.source, [...(exempt.get(row.source) ?? []), ...row.files.split(',')]);
    }
  }
  const sums = new Map();
  for (const [name, p] of programs) {
    try {
      if (!conjuncts(parseSpdx(p.licence ?? '')).some((n) => n.license === 'MIT' && !n.exception)) {
        problems.push(`${name}: its program's licence is not MIT and its components' licences`);
      }
    } catch {
      // spdxProblems has named it.
    }
    if (sums.has(p.target) && sums.get(p.target)[1] !== p.sha256) {
      problems.push(`${sums.get(p.target)[0]} and ${name} do not hold the same program`);
    }
    sums.set(p.target, [name, p.sha256]);
    const kind = kinds.get(p.target)?.kind;
    if (['static', 'static-pie'].includes(kind) && !p.libraries.some((l) => l.name === 'glibc' && l.source)) {
      problems.push(`the program in ${name} is static, but the bill of materials names no glibc with its source in it`);
    }
    for (const l of p.libraries) {
      if (l.source || !/(^|[ (])LGPL-[^ ]+( AND| OR|\)|$)/.test(l.licence ?? '')) continue;
      const needs = l.linked.filter((f) => !(exempt.get(l.name) ?? []).includes(f));
      if (needs.length) {
        problems.push(`the program in ${name} links ${l.name} ${l.version} (${needs.join(', ')}) under the LGPL, but the release carries no source of it`);
      }
    }
  }
  return problems;
}

// What the ARTIFACT holds, against the bill of materials: its program, its
// notices (plain text, or a Debian copyright file, which gives them in its
// fields, a space before each line, after its Format and other fields), and
// an RPM's License.
function contents(bomFile, artifact, { program, notices, licence }) {
  const p = read(bomFile).programs.get(artifact);
  if (!p) return [`the bill of materials names no program in ${artifact}`];
  const problems = [];
  if (program && sha256(program) !== p.sha256) {
    problems.push(`the program in ${artifact} is not the one the bill of materials gives for it`);
  }
  if (licence !== undefined && licence !== p.licence) {
    problems.push(`${artifact}'s License is not its program's, ${p.licence}`);
  }
  if (notices === undefined) return problems;
  if (!existsSync(notices)) return [...problems, `${artifact} holds no notices`];
  const whole = readFileSync(notices, 'utf8').replace(/\r/g, '');
  let lines = whole.split('\n');
  const dep5 = lines[0].startsWith('Format: ');
  if (dep5) lines = lines.slice(lines.indexOf('Comment:') + 1).map((line) => line.replace(/^ /, ''));
  const { version } = read(bomFile).bom.metadata?.component ?? {};
  if (!lines[0].startsWith(`rank5 ${version} for ${p.target}: `)) {
    problems.push(`the notices in ${artifact} are not those of rank5 ${version} for ${p.target}`);
  }
  if (!lines.includes(`The program's licence, in SPDX: ${p.licence}`)) {
    problems.push(`the notices in ${artifact} do not give the program's licence as the bill of materials does, ${p.licence}`);
  }
  for (const l of p.libraries) {
    if (!lines.includes(`${l.name} ${l.version}: ${l.licence}`)) {
      problems.push(`the notices in ${artifact} do not name ${l.name} ${l.version} with its licence, ${l.licence}`);
    }
  }
  // The full text of each licence and exception of the program's licence:
  // in plain notices under its heading; in a Debian copyright file in the
  // License paragraph of each licence, which holds the texts of the
  // exceptions used with it, or, for a licence that Debian keeps, says
  // where its text is.
  for (const id of idsOf(p.licence ?? '')) {
    let given;
    if (!dep5) given = lines.includes(`==== ${textHeading(id)} ====`);
    else if (id === 'MIT') given = whole.includes('\nLicense: Expat\n');
    else if (commonLicences[id]) given = whole.includes(`\nLicense: ${dep5Names[id] ?? id}\n`);
    else given = whole.includes(dep5Text(licenceText(id)));
    if (!given) problems.push(`the notices in ${artifact} do not give the text of ${id}`);
  }
  return problems;
}

const [command, ...args] = process.argv.slice(2);
const print = (problems) => { for (const p of problems) console.log(p); };
if (command === 'write') {
  await write(...args);
} else if (command === 'record') {
  withRecord(...args);
} else if (command === 'check') {
  print(await check(...args));
} else if (command === 'contents') {
  const [bomFile, artifact, ...rest] = args;
  const options = {};
  for (let i = 0; i < rest.length; i += 2) options[rest[i].replace(/^--/, '')] = rest[i + 1];
  print(contents(bomFile, artifact, options));
} else {
  console.error('usage: node release/bom.mjs write|record|check|contents ...');
  process.exit(2);
}
