// node release/components.mjs TARGET VERSION MAP PROGRAM OUT
// What the release link put into the program, read from the map it wrote
// (MAP; an lld map for a wasm target), for the packaging: the objects and
// archive members that gave the program code or data, the Debian packages
// that hold them, and the components those come from. A component is the
// Debian source package its code was built from: a package's own source, or
// where that source only rebuilds another's (as Debian's cross libraries
// rebuild glibc and GCC), the source in its Built-Using whose version its
// own version begins with. The licence of each object and member, and
// whether the release must carry a component's source, is in
// data/components; the target's kind, and a dynamic program's glibc, in
// data/targets.
//
// It writes into the folder OUT, for PROGRAM (the program as packaged):
//   rank5-components.json  the document below, for the bill of materials
//   NOTICES                the notices, as plain text with the full text of
//                          every licence
//   copyright              the notices as a Debian copyright file, which
//                          points to /usr/share/common-licenses for the
//                          licence texts that Debian keeps there
//   built-using, licence   the .deb's Built-Using and the program's licence,
//                          a line each
// The document:
//   { "version": rank5's, "target": the release target, "kind": its kind,
//     "glibc": for a dynamic program, the oldest glibc it runs with,
//     "licence": the program's, MIT with all of its components', in SPDX,
//     "built-using": the sources of the code linked and of the packages that
//                    hold it, "sha256": the program's,
//     "components": [ { "source", "version", "licence",
//         "carried", "source-file": where the release must carry its
//                     complete source, the Debian package that holds it and
//                     the release's file that it is in,
//         "notes": the texts of data/licences that its notices give,
//         "files": the objects and archives linked, by name,
//         "paths": the same, where they are installed,
//         "packages": "PACKAGE:ARCH VERSION" of each package that holds them,
//         "builders": "SOURCE VERSION" of those packages' own sources,
//                     where not the component's,
//         "copyrights": their Debian copyright files } ] }
// The notices and the copyright file are, byte for byte, what the CMake code
// that wrote them before gave, down to how CMake's lists split text.
// Nothing is written unless all of it can be; a problem goes to stderr.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readTable, root } from './tables.mjs';

const licences = join(root, 'data', 'licences');
// A text file as CMake's file(READ) gave it: without the CR that ends a line.
const read = (file) => readFileSync(file, 'utf8').replace(/\r(?=\n|$)/g, '');
const dedupe = (list) => [...new Set(list)];
const byteOrder = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b));
const sorted = (list) => dedupe(list).sort(byteOrder);
const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');
const strip = (text) => text.replace(/^[ \t\n\v\f\r]+|[ \t\n\v\f\r]+$/g, '');

// A path made absolute, without its . and .., and then with its symbolic
// links resolved (as it is where it does not exist).
function realPath(path) {
  try {
    return realpathSync(path);
  } catch {
    return resolve(path);
  }
}

// dpkg-query's output, with its status and what it wrote on stderr.
function dpkgQuery(...args) {
  try {
    const stdout = execFileSync('dpkg-query', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    return { status: 0, stdout };
  } catch (error) {
    const stderr = error.stderr || `${error.message}\n`;
    return { status: error.status ?? 1, stdout: error.stdout ?? '', stderr };
  }
}

// The items of LIST, a CMake list, where the CMake code passed text through
// one: it is split at each ; that is neither escaped (\;, which stays as a ;)
// nor inside square brackets, keeping empty items unless EMPTY is false; an
// empty LIST has none.
function items(list, empty = true) {
  const result = [];
  let item = '';
  let depth = 0;
  for (let i = 0; i < list.length; i++) {
    if (list[i] === '\\' && list[i + 1] === ';') {
      item += list[++i];
    } else if (list[i] === ';' && depth === 0) {
      if (item || empty) result.push(item);
      item = '';
    } else {
      depth += { '[': 1, ']': -1 }[list[i]] ?? 0;
      item += list[i];
    }
  }
  if (list && (item || empty)) result.push(item);
  return result;
}
// A CMake list without its repeated items.
const unique = (list) => dedupe(items(list)).join(';');
// PARTS made one text as set() and list(JOIN) did, which dropped their ;s.
const glued = (...parts) => items(parts.join(';')).join('');

// The lines of FILE as CMake's file(STRINGS) gave them, as a list: a
// character that is not printable ASCII (or a tab) ends a line's piece, CR is
// dropped, and each ; is escaped.
function strings(file) {
  const pieces = read(file).replace(/\r/g, '').split('\n').flatMap((line, i, lines) =>
    line.split(/[^\t\x20-\x7e]+/).filter((piece, j, parts) =>
      piece || (j === parts.length - 1 && i < lines.length - 1)));
  return pieces.map((piece) => piece.replace(/;/g, '\\;')).join(';');
}

// The objects and archive members that the map names where it lists what the
// output holds, as [PATH, NAME]: the object's or archive's path, and its
// name with the member, libc.a(fileops.o), sorted as "PATH|NAME". In a GNU ld map that is after
// "Linker script and memory map", but for its LOAD lines, which name
// archives searched, not used; an lld map, WebAssembly's, lists only what
// the output holds.
function linked(map, wasm) {
  let text = read(map);
  if (!wasm) {
    const at = text.indexOf('\nLinker script and memory map');
    if (at < 0) throw new Error(`${map} is not a GNU ld map`);
    text = text.slice(at).replace(/\nLOAD [^\n]*/g, '');
  }
  const found = text.match(/[ \t]\/[^ \t():\n]+\.(a|o|obj)(\([^)\n]*\))?/g) ?? [];
  const entries = sorted(found.map((entry) => {
    const path = realPath(/^[^(]+/.exec(entry.slice(1))[0]);
    return `${path}|${basename(path)}${/\(.*\)$/.exec(entry)?.[0] ?? ''}`;
  }));
  if (!entries.length) throw new Error(`${map} names no file linked`);
  return entries.map((entry) => entry.split('|'));
}

// The lines of data/components, each with the regular expression that
// matches the names of its files (* matching any text but a comma), or null
// on a component's line for *.
function licenceLines() {
  const escape = (pattern) => pattern.replace(/[.+?^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '[^,]*');
  return readTable('components', 'source', 'files', 'carried', 'note', 'licence')
    .map((line) => ({
      ...line,
      match: line.files === '*' ? null : new RegExp(`^(${line.files.split(',').map(escape).join('|')})$`),
    }));
}

// The index in LINES of the line that gives the licence of the object or
// member NAME of SOURCE: the first of the source's lines whose files match
// it, else its line for *, which NAME * asks for.
function lineOf(lines, source, name) {
  let rest = -1;
  for (const [index, line] of lines.entries()) {
    if (line.source !== source) continue;
    if (!line.match) {
      if (rest < 0) rest = index;
    } else if (name !== '*' && line.match.test(name)) {
      return index;
    }
  }
  if (rest < 0) {
    throw new Error(`the program is linked with ${source}, which data/components has no line for * of`);
  }
  return rest;
}

// The document for the program whose link wrote MAP, but its sha256.
export function componentsDocument(map, { target, version, kind, glibc }) {
  const entries = linked(map, kind === 'wasm');

  // The packages that hold them; each line is "PACKAGE[:ARCH][, PACKAGE...]: PATH",
  // the architecture given where packages of several may be installed.
  const owners = dpkgQuery('-S', ...dedupe(entries.map(([path]) => path)));
  if (owners.status) throw new Error(`the program holds what no Debian package does:\n${owners.stderr}`);
  const ownerOf = new Map();
  const packages = [];
  for (const line of owners.stdout.split('\n')) {
    const [, owner, , path] = /^([^:, ]+(:[a-z0-9]+)?)[^/]*: (\/.*)$/.exec(line) ?? [];
    if (!owner) continue;
    packages.push(owner);
    ownerOf.set(path, owner);
  }
  const held = new Map(); // the names and paths of what each package holds
  for (const [path, name] of entries) {
    const owner = ownerOf.get(path);
    if (!owner) throw new Error(`dpkg-query cannot say which package holds ${path}`);
    if (!held.has(owner)) held.set(owner, { names: [], paths: [] });
    held.get(owner).names.push(name);
    held.get(owner).paths.push(path);
  }

  // Each package's component, and what the component gathers from it.
  const rows = dpkgQuery('-W',
    '-f=${binary:Package}\t${Architecture}\t${Version}\t${source:Package}\t${source:Version}\t${Built-Using}\n',
    ...dedupe(packages));
  if (rows.status) throw new Error(`dpkg-query cannot give the packages' fields:\n${rows.stderr}`);
  const components = new Map();
  const builtUsing = [];
  for (const row of rows.stdout.split('\n').filter(Boolean)) {
    const [owner, arch, packageVersion, packageSource, sourceVersion, uses = ''] = row.split('\t');
    const name = owner.replace(/:.*/, '');
    builtUsing.push(`${packageSource} (= ${sourceVersion})`);
    let [from, at] = [packageSource, sourceVersion];
    for (const use of uses.match(/[^ ,]+ \(= [^)]+\)/g) ?? []) {
      const [, source, usedVersion] = /^([^ ]+) \(= ([^)]+)\)$/.exec(use);
      if (packageVersion.startsWith(usedVersion)) [from, at] = [source, usedVersion];
    }
    const key = `${from}@${at}`;
    if (!components.has(key)) {
      components.set(key, { from, at, names: [], paths: [], packages: [], builders: [], copyrights: [] });
    }
    const c = components.get(key);
    // Built-Using names the source of the code too, where a package only
    // rebuilds it.
    builtUsing.push(`${from} (= ${at})`);
    const { names = [], paths = [] } = held.get(owner) ?? {};
    c.names.push(...names);
    c.paths.push(...paths);
    c.packages.push(`${name}:${arch} ${packageVersion}`);
    if (packageSource !== from) c.builders.push(`${packageSource} ${sourceVersion}`);
    const copyright = realPath(`/usr/share/doc/${name}/copyright`);
    if (!existsSync(copyright)) throw new Error(`${owner} has no /usr/share/doc/${name}/copyright`);
    c.copyrights.push(copyright);
  }

  // Each object and member takes the licence of the first line of its
  // component whose files match it, else that of the line for *.
  const lines = licenceLines();
  const terms = ['MIT'];
  const described = [...components.keys()].sort(byteOrder).map((key) => {
    const c = components.get(key);
    const names = dedupe(c.names);
    const used = dedupe(names.map((name) => lineOf(lines, c.from, name))).sort((a, b) => a - b);
    const { carried } = lines[lineOf(lines, c.from, '*')]; // the package of its source
    const licenceTerms = [];
    const notes = []; // in the order of their lines
    for (const index of used) {
      let { licence } = lines[index];
      if (lines[index].note !== '-') notes.push(lines[index].note);
      // A choice of licences is one term of the conjunction: AND binds
      // more tightly than OR.
      if (licence.includes(' OR ') && !licence.includes(' AND ')) licence = `(${licence})`;
      licenceTerms.push(...licence.split(' AND '));
    }
    terms.push(...licenceTerms);
    const item = { source: c.from, version: c.at, licence: dedupe(licenceTerms).join(' AND ') };
    // A source that the release carries must be the very version linked.
    if (used.some((index) => lines[index].carried !== '-')) {
      const installed = dpkgQuery('-W', '-f=${Version}', carried);
      if (installed.status || installed.stdout !== c.at) {
        throw new Error(`the program is linked with ${c.from} ${c.at}, whose complete source the release must `
          + `carry, but ${carried} is '${installed.stdout}': link the ${c.from} that ${carried} is the source of`);
      }
      Object.assign(item, { carried, 'source-file': `${c.from}-${c.at}-source.tar.gz` });
    }
    return {
      ...item,
      notes: dedupe(notes),
      files: sorted(names.map((name) => name.replace(/\(.*/, ''))),
      paths: sorted(c.paths),
      packages: sorted(c.packages),
      builders: sorted(c.builders),
      copyrights: sorted(c.copyrights),
    };
  });
  return {
    version,
    target,
    kind,
    ...(kind === 'dynamic' && { glibc }),
    licence: dedupe(terms).join(' AND '),
    'built-using': sorted(builtUsing).join(', '),
    components: described,
  };
}

// The opening of the notices, in plain text: what the program is, each
// component, where its source is, and what the licences let you do.
function opening(document) {
  const { version: release, target, licence, kind } = document;
  const linked = kind === 'dynamic' ? 'linked' : 'linked statically';
  let n = glued(`rank5 ${release} for ${target}: the notices of what its program holds\n\n`,
    `The program is rank5, under the MIT licence (below), ${linked} with code\n`,
    'from the components listed here. Each came from a Debian 12 package, built\n',
    'from the Debian source package named, at the version given.\n\n',
    `The program's licence, in SPDX: ${licence}\n\n`);
  const carried = [];
  for (const c of document.components) {
    n += `${c.source} ${c.version}: ${c.licence}\n`
      + `  linked: ${c.files.join(', ')}\n  from the package: ${c.packages.join(', ')}\n`;
    if (c.builders.length) n += `  built from it by the source package ${c.builders.join(', ')}\n`;
    const fetch = `apt-get source --only-source ${c.source}=${c.version}`;
    if (c['source-file']) {
      n += `  its complete source: ${c['source-file']}, in this release\n`
        + `    (where Debian's archive still has it, also: ${fetch})\n`;
      carried.push(c['source-file']);
    } else {
      n += `  its source: ${fetch}, where Debian's archive\n`
        + '    still has that version (snapshot.debian.org keeps every version it has had)\n';
    }
    if (c.notes.length) n += `  see also below: ${c.notes.join(', ')}\n`;
  }
  if (kind === 'dynamic') {
    n += `\nThe program loads the system's C library, glibc ${document.glibc} or later, when it\n`
      + "starts: that library is the system's, not part of the program.\n";
  }
  if (carried.length) {
    n += '\nThe GNU LGPL lets you change the library it covers and relink the program\n'
      + `with your version: rank5-${release}.tar.gz, the source of this release,\n`
      + 'builds the program (its HACKING.md, "Relinking with another C library",\n'
      + `says how), and ${carried.join(', ')} is the library's complete\n`
      + 'source, as Debian ships it.\n';
  }
  return n;
}

// The copyright files of the components, each once (by its sha256), under
// the paths of all that hold it.
function copyrightFiles(document) {
  const paths = new Map();
  for (const file of dedupe(document.components.flatMap((c) => c.copyrights))) {
    const sum = sha256(file);
    paths.set(sum, [...paths.get(sum) ?? [], file]);
  }
  return [...paths.values()].map((files) => ({ heading: files.join(', '), file: files[0] }));
}

// The notices name the folder of the texts as it was when they were first
// written, dist/licences.
export function noticesText(document) {
  let n = `${opening(document)}\n`
    + "Below are rank5's licence; each component's copyright and licence notices\n"
    + 'as its Debian package carries them; the texts of dist/licences that the\n'
    + 'components above name, and those of the licences that the notices name\n'
    + 'by an id of their own (LicenseRef-); then the full text of each licence\n'
    + 'that the notices refer to.\n'
    + `\n==== rank5: LICENSE ====\n\n${read(join(root, 'LICENSE'))}`;
  const referred = [];
  for (const { heading, file } of copyrightFiles(document)) {
    const text = read(file);
    n += `\n==== ${heading} ====\n\n${text}`;
    referred.push(...text.match(/\/usr\/share\/common-licenses\/[A-Za-z0-9.+-]*[A-Za-z0-9+]/g) ?? []);
  }
  // The notes that the components name and the text of each LicenseRef-
  // that their licences name, from data/licences.
  const names = dedupe(document.components.flatMap((c) =>
    [...c.notes, ...c.licence.match(/LicenseRef-[A-Za-z0-9.-]+/g) ?? []]));
  for (const name of names) {
    if (!existsSync(join(licences, name))) throw new Error(`data/licences has no text ${name}`);
    n += `\n==== ${name} ====\n\n${read(join(licences, name))}`;
  }
  const seen = new Set();
  for (const real of sorted(referred).map(realPath)) {
    if (!existsSync(real) || seen.has(real)) continue;
    seen.add(real);
    n += `\n==== ${real} ====\n\n${read(real)}`;
  }
  return n;
}

// An SPDX expression in the short names of Debian's copyright format.
function dep5Licence(expression) {
  const names = [['MIT', 'Expat'], ['LGPL-2.1-or-later', 'LGPL-2.1+'], ['LGPL-2.0-or-later', 'LGPL-2+'],
    ['GPL-2.0-or-later', 'GPL-2+'], ['GPL-3.0-or-later', 'GPL-3+'], ['BSD-3-Clause', 'BSD-3-clause'],
    ['BSD-2-Clause', 'BSD-2-clause'], ['ZPL-2.1', 'Zope-2.1']];
  let text = ` ${expression} `.replaceAll('(', '( ').replaceAll(')', ' )');
  for (const [spdx, dep5] of names) text = text.replaceAll(` ${spdx} `, ` ${dep5} `);
  text = text.replace(/ WITH ([^ ]+) /g, ' with $1 exception ').replaceAll(' AND ', ' and ')
    .replaceAll(' OR ', ' or ').replaceAll('( ', '(').replaceAll(' )', ')');
  return strip(text);
}

// TEXT as the continuation lines of a field of Debian's copyright format:
// each line after a space, an empty one as " .". Its lines are split as
// CMake's list of them was, where square brackets kept lines together.
function dep5Text(text) {
  const lines = text.replace(/\n+$/, '').replaceAll('\t', '        ')
    .replaceAll(';', '\x01').replaceAll('\n', ';');
  return items(lines).map((line) => line.replace(/ +$/, ''))
    .map((line) => (line ? `\n ${line}` : '\n .')).join('').replaceAll('\x01', ';');
}

// The copyright holders that a Debian copyright file names, as a list: its
// Copyright fields where it is in the machine-readable format, else its
// lines that begin with a copyright. The lines are read as file(STRINGS)
// read them, so a holder after a © or in a line of other characters than
// ASCII's is cut where the first of them is.
function holders(file) {
  const lines = items(strings(file));
  const machine = /^Format: /.test(lines[0]);
  const found = [];
  let field = false;
  let pending = '';
  for (let line of lines) {
    // A notice that goes on after a comma, on the next line.
    if (pending) [line, pending] = [`${pending} ${strip(line)}`, ''];
    let match;
    if (machine) {
      if ((match = /^Copyright: *(.*)$/.exec(line))) {
        field = true;
      } else if (!field || !(match = /^ +(.+)$/.exec(line))) {
        field = false;
        continue;
      }
    } else if ((match = /^[ \t]*(Copyright[ \t]+(\([cC]\))?[ \t]*[0-9].*)$/.exec(line))) {
      if (match[1].endsWith(',')) {
        pending = match[1];
        continue;
      }
    } else {
      continue;
    }
    const holder = strip(match[1]).replace(/^(Copyright[ \t]+(\([cC]\))?[ \t]*)+/, '');
    if (holder) found.push(holder);
  }
  return unique(found.join(';'));
}

export function copyrightText(document) {
  const licence = read(join(root, 'LICENSE'));
  const rank5 = /\nCopyright \(c\) ([^\n]+)\n\n([^]*)$/.exec(licence);
  if (!rank5) throw new Error("LICENSE has no 'Copyright (c) ...' line followed by the terms");
  const comment = dep5Text(`${opening(document)}\n`
    + 'Each Files paragraph below but the first names the files of one Debian\n'
    + "package that went into /usr/bin/rank5, with that package's copyright file\n"
    + 'quoted in full. In this package the texts of the licences that Debian keeps\n'
    + 'are in /usr/share/common-licenses; the others follow, in License paragraphs.');
  let n = glued('Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n',
    'Upstream-Name: rank5\n',
    `Source: rank5-${document.version}.tar.gz, in the release of this package\n`,
    `Comment:${comment}\n\n`,
    'Files: *\n',
    `Copyright: ${rank5[1]}\n`,
    'License: Expat\n');

  const used = ['Expat'];
  for (const c of document.components) {
    const dep5 = dep5Licence(c.licence);
    used.push(...(dep5.match(/[A-Za-z][A-Za-z0-9.+-]*/g) ?? []).filter((name) =>
      !['and', 'or', 'with', 'exception'].includes(name)));
    const patterns = dedupe(c.paths.map((path) => path.replace(/^\/+/, ''))).join('\n ');
    const lists = c.copyrights.map((file) => items(holders(file), false).join(';')).filter(Boolean);
    let about = `${c.source} ${c.version}, from the package ${c.packages.join(', ')}, linked into\n`
      + 'usr/bin/rank5.';
    if (c['source-file']) {
      about += ` Its complete source is ${c['source-file']}, in the release\nof this package.`;
    }
    for (const note of c.notes) about += `\n\n${read(join(licences, note))}`;
    for (const file of c.copyrights) about += `\n\nThe copyright file ${file}:\n\n${read(file)}`;
    n += `\nFiles: ${patterns}\nCopyright: ${items(unique(lists.join(';'))).join('\n ')}\n`
      + `License: ${dep5}\nComment:${dep5Text(about)}\n`;
  }

  // A License paragraph for each short name: the text where Debian does
  // not keep it, else where it does.
  const kept = { 'LGPL-2.1+': 'LGPL-2.1', 'LGPL-2+': 'LGPL-2', 'GPL-2+': 'GPL-2', 'GPL-3+': 'GPL-3',
    'Apache-2.0': 'Apache-2.0', 'CC0-1.0': 'CC0-1.0' };
  const exceptions = ['GCC-exception-2.0', 'GCC-exception-2.0-note', 'GCC-exception-3.1',
    'GNU-compiler-exception', 'Bison-exception-2.2', 'LLVM-exception'];
  for (const name of sorted(used).filter((name) => !exceptions.includes(name))) {
    let text = Object.hasOwn(kept, name) ? 'On Debian systems the full text of this licence is in\n'
      + `/usr/share/common-licenses/${kept[name]}.` : '';
    if (name === 'Expat') {
      text = licence.replace(/[^]*\nCopyright \(c\) [^\n]+\n\n/, '');
    } else if (existsSync(join(licences, name))) {
      text = read(join(licences, name));
    } else if (!text) {
      text = 'The text of this licence, with its copyright holders, is in the copyright\n'
        + 'file quoted in the Comment of each Files paragraph above that names it.';
    }
    n += `\nLicense: ${name}${dep5Text(text)}\n`;
  }
  return n;
}

if (realPath(process.argv[1] ?? '') === fileURLToPath(import.meta.url)) {
  try {
    const [target, version, map, program, out] = process.argv.slice(2);
    if (!out) throw new Error('usage: node release/components.mjs TARGET VERSION MAP PROGRAM OUT');
    const row = readTable('targets', 'name', 'kind', 'glibc')
      .find((line) => line.name === target);
    if (!row) throw new Error(`'${target}' is not a target that data/targets names`);
    const document = componentsDocument(map, { target, version, kind: row.kind, glibc: row.glibc });
    document.sha256 = sha256(program);
    const outputs = {
      NOTICES: noticesText(document),
      copyright: copyrightText(document),
      'built-using': `${document['built-using']}\n`,
      licence: `${document.licence}\n`,
      'rank5-components.json': `${JSON.stringify(document, null, 2)}\n`,
    };
    for (const [name, text] of Object.entries(outputs)) writeFileSync(join(out, name), text);
  } catch (error) {
    process.stderr.write(`notices: ${error.message.replace(/\n$/, '')}\n`);
    process.exitCode = 1;
  }
}
