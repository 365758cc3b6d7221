// node release/components.mjs TARGET VERSION MAP PROGRAM CARRIED OUT
// What the release link put into the program, read from the map it wrote
// (MAP; an lld map for a wasm target), for the packaging: the objects and
// archive members that gave the program code or data, the Debian packages
// that hold them, and the components those come from. A component is the
// Debian source package its code was built from: a package's own source, or
// where that source only rebuilds another's (as Debian's cross libraries
// rebuild glibc and GCC), the source in its Built-Using whose version its
// own version begins with. A package is an installed one, or one that the
// build fetched by version (cmake/fetch.cmake), whose folder holds its
// control files in DEBIAN/. The licence of each object and member, and
// whether the release must carry a component's source, is in
// data/components; the target's kind, C library and, for a dynamic
// program, glibc, in data/targets. CARRIED is the release's file that holds
// that source (- where none is carried), as packaging names it.
//
// It writes into the folder OUT, for PROGRAM (the program as packaged):
//   rank5-components.json  the document below, for the bill of materials
//   NOTICES                the notices, as plain text, with the full text
//                          of each licence and exception of the program's
//   copyright              the notices as a Debian copyright file, in its
//                          machine-readable format
//   built-using, licence   the .deb's Built-Using and the program's licence,
//                          a line each
//   README                 for a Windows program, what a Windows user needs
//                          of README.md (windowsReadme)
//   changelog              for a Linux program, the RPM's %changelog, from
//                          CHANGELOG's entries (rpmChangelog)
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
//         "packages": "PACKAGE:ARCH VERSION" of each package that holds them,
//         "builders": "SOURCE VERSION" of those packages' own sources,
//                     where not the component's,
//         "copyrights": [ { "package", "file" } ]: their Debian copyright
//                     files, where they are here } ] }
// Nothing is written unless all of it can be; a problem goes to stderr.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readTable, root } from './tables.mjs';

const licences = join(root, 'data', 'licences');
const read = (file) => readFileSync(file, 'utf8');
const dedupe = (list) => [...new Set(list)];
const byteOrder = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b));
const sorted = (list) => dedupe(list).sort(byteOrder);
const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');
const realPath = (path) => (existsSync(path) ? realpathSync(path) : path);

// The licences whose text Debian keeps in /usr/share/common-licenses, by the
// name of the file there; every other licence and exception of a program
// has its text in data/licences, under its SPDX id (MIT's is rank5's
// LICENSE).
export const commonLicences = {
  'LGPL-2.1-or-later': 'LGPL-2.1', 'LGPL-2.0-or-later': 'LGPL-2', 'GPL-2.0-or-later': 'GPL-2',
  'GPL-3.0-or-later': 'GPL-3', 'Apache-2.0': 'Apache-2.0', 'CC0-1.0': 'CC0-1.0',
};
// The short names of Debian's copyright format, where they are not SPDX's.
export const dep5Names = {
  MIT: 'Expat', 'LGPL-2.1-or-later': 'LGPL-2.1+', 'LGPL-2.0-or-later': 'LGPL-2+', 'GPL-2.0-or-later': 'GPL-2+',
  'GPL-3.0-or-later': 'GPL-3+', 'BSD-3-Clause': 'BSD-3-clause', 'BSD-2-Clause': 'BSD-2-clause', 'ZPL-2.1': 'Zope-2.1',
};

// The licence and exception ids of an SPDX expression, in order.
export const idsOf = (expression) => dedupe(expression.match(/[A-Za-z][A-Za-z0-9.+-]*/g) ?? [])
  .filter((id) => !['AND', 'OR', 'WITH'].includes(id));

// The heading under which the notices give the text of the licence or
// exception ID.
export function textHeading(id) {
  if (id === 'MIT') return 'rank5: LICENSE';
  return commonLicences[id] ? `/usr/share/common-licenses/${commonLicences[id]}` : id;
}

// The objects and archive members that gave the output code or data, as
// [PATH, NAME]: the object's or archive's real path, and its name with the
// member, libc.a(fileops.o). In a GNU ld map these are the input sections
// of its memory map (after "Linker script and memory map") that are not
// empty: a member whose sections were all collected as garbage gave
// nothing. A path runs to the end of its line, spaces and all (a build
// folder may have them, and the C library is fetched into it). An lld map, WebAssembly's, gives each input section's size too.
function linked(map, wasm) {
  const text = read(map);
  const found = new Set();
  if (wasm) {
    for (const [, size, path] of text.matchAll(/^\s*\S+\s+[0-9a-f]+\s+([0-9a-f]+)\s+(\/[^:\n]*?\.(?:a|o)(?:\([^)\n]*\))?):\(/gm)) {
      if (parseInt(size, 16) > 0) found.add(path);
    }
  } else {
    const at = text.indexOf('\nLinker script and memory map');
    if (at < 0) throw new Error(`${map} is not a GNU ld map`);
    for (const [, size, path] of text.slice(at).matchAll(/0x[0-9a-f]+[ \t]+(0x[0-9a-f]+)[ \t]+(\/.*?\.(?:a|o|obj)(?:\([^)\n]*\))?)[ \t]*$/gm)) {
      if (parseInt(size, 16) > 0) found.add(path);
    }
  }
  const entries = sorted([...found].map((entry) => {
    const path = realPath(/^[^(]+/.exec(entry)[0]);
    return `${path}|${basename(path)}${/\(.*\)$/.exec(entry)?.[0] ?? ''}`;
  }));
  if (!entries.length) throw new Error(`${map} names no file linked`);
  return entries.map((entry) => entry.split('|'));
}

// The fields of a Debian control file, by name.
function control(file) {
  const fields = {};
  for (const [, name, value] of read(file).matchAll(/^([A-Za-z-]+): *(.*)$/gm)) fields[name] = value;
  return fields;
}

// The package that holds each path, with what the notices need of it:
// { name, arch, version, source, sourceVersion, builtUsing, copyright }. A
// fetched package's folder holds its control file; dpkg-query answers for
// the others.
function owners(paths) {
  const of = new Map();
  const installed = [];
  for (const path of paths) {
    let dir = dirname(path);
    while (dir !== '/' && !existsSync(join(dir, 'DEBIAN', 'control'))) dir = dirname(dir);
    if (dir === '/') {
      installed.push(path);
      continue;
    }
    const c = control(join(dir, 'DEBIAN', 'control'));
    const [, source = c.Package, sourceVersion = c.Version] = /^(\S+)(?: \((.+)\))?$/.exec(c.Source ?? '') ?? [];
    of.set(path, {
      name: c.Package, arch: c.Architecture, version: c.Version, source, sourceVersion,
      builtUsing: c['Built-Using'] ?? '', copyright: realPath(join(dir, 'usr', 'share', 'doc', c.Package, 'copyright')),
    });
  }
  if (!installed.length) return of;
  const query = (...args) => execFileSync('dpkg-query', args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  let lines;
  try {
    lines = query('-S', ...installed).split('\n');
  } catch (error) {
    throw new Error(`the program holds what no Debian package does:\n${error.stderr ?? error.message}`);
  }
  // Each line is "PACKAGE[:ARCH][, PACKAGE...]: PATH", the architecture given
  // where packages of several may be installed.
  const owner = new Map();
  for (const line of lines) {
    const [, name, , path] = /^([^:, ]+(:[a-z0-9]+)?)[^/]*: (\/.*)$/.exec(line) ?? [];
    if (name) owner.set(path, name);
  }
  const names = dedupe(installed.map((path) => {
    if (!owner.has(path)) throw new Error(`dpkg-query cannot say which package holds ${path}`);
    return owner.get(path);
  }));
  const fields = new Map();
  for (const row of query('-W', '-f=${binary:Package}\t${Architecture}\t${Version}\t${source:Package}\t${source:Version}\t${Built-Using}\n',
    ...names).split('\n').filter(Boolean)) {
    const [pkg, arch, version, source, sourceVersion, builtUsing = ''] = row.split('\t');
    const name = pkg.replace(/:.*/, '');
    fields.set(pkg, {
      name, arch, version, source, sourceVersion, builtUsing, copyright: realPath(`/usr/share/doc/${name}/copyright`),
    });
  }
  for (const path of installed) {
    const f = fields.get(owner.get(path));
    if (!f) throw new Error(`dpkg-query cannot give the fields of ${owner.get(path)}`);
    of.set(path, f);
  }
  return of;
}

// The lines of data/components, each with the regular expression that
// matches the names of its files (* matching any text but a comma), or null
// on a component's line for *.
function licenceLines() {
  const escape = (pattern) => pattern.replace(/[.+?^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '[^,]*');
  return readTable('components', 'source', 'files', 'carried', 'note', 'licence').map((line) => ({
    ...line,
    match: line.files === '*' ? null : new RegExp(`^(${line.files.split(',').map(escape).join('|')})$`),
  }));
}

// The line in LINES that gives the licence of the object or member NAME of
// SOURCE: the first of the source's lines whose files match it, else its
// line for *.
function lineOf(lines, source, name) {
  const own = lines.filter((line) => line.source === source);
  const rest = own.find((line) => !line.match);
  if (!rest) throw new Error(`the program is linked with ${source}, which data/components has no line for * of`);
  return (name !== '*' && own.find((line) => line.match?.test(name))) || rest;
}

// The document for the program whose link wrote MAP, but its sha256.
export function componentsDocument(map, target) {
  const entries = linked(map, target.kind === 'wasm');
  const of = owners(dedupe(entries.map(([path]) => path)));
  const components = new Map();
  const builtUsing = [];
  for (const [path, name] of entries) {
    const p = of.get(path);
    let [from, at] = [p.source, p.sourceVersion];
    for (const [, source, used] of p.builtUsing.matchAll(/([^ ,]+) \(= ([^)]+)\)/g)) {
      if (p.version.startsWith(used)) [from, at] = [source, used];
    }
    builtUsing.push(`${p.source} (= ${p.sourceVersion})`, `${from} (= ${at})`);
    const key = `${from}@${at}`;
    if (!components.has(key)) components.set(key, { from, at, names: [], packages: [], builders: [], copyrights: [] });
    const c = components.get(key);
    c.names.push(name);
    c.packages.push(`${p.name}:${p.arch} ${p.version}`);
    if (p.source !== from) c.builders.push(`${p.source} ${p.sourceVersion}`);
    if (!existsSync(p.copyright)) throw new Error(`${p.name}:${p.arch} has no copyright file`);
    c.copyrights.push(`${p.name}:${p.arch}\t${p.copyright}`);
  }

  // Each object and member takes the licence of the first line of its
  // component whose files match it, else that of the line for *.
  const lines = licenceLines();
  const terms = ['MIT'];
  const described = [...components.keys()].sort(byteOrder).map((key) => {
    const c = components.get(key);
    const names = dedupe(c.names);
    const used = dedupe(names.map((name) => lineOf(lines, c.from, name)))
      .sort((a, b) => lines.indexOf(a) - lines.indexOf(b));
    const licenceTerms = [];
    for (const line of used) {
      // A choice of licences is one term of the conjunction: AND binds more
      // tightly than OR.
      const licence = line.licence.includes(' OR ') && !line.licence.includes(' AND ') ? `(${line.licence})` : line.licence;
      licenceTerms.push(...licence.split(' AND '));
    }
    terms.push(...licenceTerms);
    const item = { source: c.from, version: c.at, licence: dedupe(licenceTerms).join(' AND ') };
    // A source that the release carries is that of the very version linked,
    // the C library that data/targets names for the target.
    if (used.some((line) => line.carried !== '-')) {
      if (c.at !== target.libc) {
        throw new Error(`the program is linked with ${c.from} ${c.at}, whose complete source the release must `
          + `carry, but data/targets names ${target.libc} for ${target.name}: link the C library it names`);
      }
      if (target.carried === '-') throw new Error(`the release must carry the source of ${c.from}, but packaging names no file for it`);
      Object.assign(item, { carried: lineOf(lines, c.from, '*').carried, 'source-file': target.carried });
    }
    return {
      ...item,
      notes: dedupe(used.map((line) => line.note).filter((note) => note !== '-')),
      files: sorted(names.map((name) => name.replace(/\(.*/, ''))),
      packages: sorted(c.packages),
      builders: sorted(c.builders),
      copyrights: sorted(c.copyrights).map((entry) => {
        const [pkg, file] = entry.split('\t');
        return { package: pkg, file };
      }),
    };
  });
  // The C library that data/targets names is linked: a program that seems to
  // hold none of it was read wrongly.
  if (target.libc !== '-' && !described.some((item) => item.carried)) {
    throw new Error(`data/targets names the C library ${target.libc} for ${target.name}, `
      + `but ${map} shows no file of it linked`);
  }
  return {
    version: target.version,
    target: target.name,
    kind: target.kind,
    ...(target.kind === 'dynamic' && { glibc: target.glibc }),
    licence: dedupe(terms).join(' AND '),
    'built-using': sorted(builtUsing).join(', '),
    components: described,
  };
}

// The opening of the notices, in plain text: what the program is, each
// component, where its source is, and what the licences let you do.
function opening(document) {
  const { version, target, licence, kind } = document;
  let n = `rank5 ${version} for ${target}: the notices of what its program holds\n\n`
    + `The program is rank5, under the MIT licence (below), ${kind === 'dynamic' ? 'linked' : 'linked statically'} with code\n`
    + 'from the components listed here. Each came from a Debian 12 package, built\n'
    + 'from the Debian source package named, at the version given.\n\n'
    + `The program's licence, in SPDX: ${licence}\n\n`;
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
      + `with your version: rank5-${version}.tar.gz, the source of this release,\n`
      + 'builds the program (its HACKING.md, "Relinking with another C library",\n'
      + `says how), and ${carried.join(', ')} is the library's complete\n`
      + 'source, as Debian ships it.\n';
  }
  return n;
}

// The copyright files of the components, each once (by its sha256), with
// the packages that carry it.
function copyrightFiles(document) {
  const files = new Map();
  for (const { package: pkg, file } of document.components.flatMap((c) => c.copyrights)) {
    const sum = sha256(file);
    if (!files.has(sum)) files.set(sum, { file, packages: [] });
    files.get(sum).packages.push(pkg);
  }
  return [...files.values()].map(({ file, packages }) => ({
    file, heading: `the copyright file of ${sorted(packages).join(', ')}`,
  }));
}

// The text of the licence or exception ID, as the notices give it.
export function licenceText(id) {
  if (id === 'MIT') return null;
  if (commonLicences[id]) return read(realPath(`/usr/share/common-licenses/${commonLicences[id]}`));
  if (!existsSync(join(licences, id))) throw new Error(`data/licences has no text of ${id}`);
  return read(join(licences, id));
}

export function noticesText(document) {
  let n = `${opening(document)}\n`
    + "Below are rank5's licence; each component's copyright and licence notices\n"
    + 'as its Debian package carries them; the notes that the components above\n'
    + 'name; then the full text of each licence and exception that the\n'
    + "program's licence names.\n"
    + `\n==== rank5: LICENSE ====\n\n${read(join(root, 'LICENSE'))}`;
  for (const { heading, file } of copyrightFiles(document)) n += `\n==== ${heading} ====\n\n${read(file)}`;
  for (const note of dedupe(document.components.flatMap((c) => c.notes))) {
    if (!existsSync(join(licences, note))) throw new Error(`data/licences has no note ${note}`);
    n += `\n==== ${note} ====\n\n${read(join(licences, note))}`;
  }
  for (const id of idsOf(document.licence).sort(byteOrder)) {
    const text = licenceText(id);
    if (text !== null) n += `\n==== ${textHeading(id)} ====\n\n${text}`;
  }
  return n;
}

// An SPDX expression in the short names of Debian's copyright format.
export function dep5Licence(expression) {
  return expression.replace(/[A-Za-z][A-Za-z0-9.+-]*/g, (id) => dep5Names[id] ?? id)
    .replace(/ WITH ([^ )]+)/g, ' with $1 exception').replace(/ AND /g, ' and ').replace(/ OR /g, ' or ');
}

// TEXT as the continuation lines of a field of Debian's copyright format:
// each line after a space, an empty one as " .".
export const dep5Text = (text) => text.replace(/\n+$/, '').replaceAll('\t', '        ').split('\n')
  .map((line) => line.replace(/ +$/, '')).map((line) => (line ? `\n ${line}` : '\n .')).join('');

// The copyright holders that a Debian copyright file names: its Copyright
// fields where it is in the machine-readable format, else its lines that
// begin with a copyright.
function holders(file) {
  const lines = read(file).replace(/\r/g, '').split('\n');
  const machine = /^Format: /.test(lines[0]);
  const found = [];
  let field = false;
  let pending = '';
  for (let line of lines) {
    // A notice that goes on after a comma, on the next line.
    if (pending) [line, pending] = [`${pending} ${line.trim()}`, ''];
    let match;
    if (machine) {
      if ((match = /^Copyright: *(.*)$/.exec(line))) {
        field = true;
      } else if (!field || !(match = /^ +(.+)$/.exec(line))) {
        field = false;
        continue;
      }
    } else if ((match = /^[ \t]*(Copyright[ \t]+(?:\([cC]\)|©)?[ \t]*[0-9].*)$/.exec(line))) {
      if (match[1].endsWith(',')) {
        pending = match[1];
        continue;
      }
    } else {
      continue;
    }
    const holder = match[1].trim().replace(/^Copyright[ \t]+(?:\([cC]\)|©)?[ \t]*/, '');
    if (holder && holder !== '.') found.push(holder);
  }
  return found;
}

// The notices as a Debian copyright file. As in Debian's own statically
// linked packages, Built-Using names the sources of the code linked; since
// this .deb is given out without the packages that would carry their
// notices, the paragraph of the installed program gives its whole licence,
// all of its holders and, in its Comment, what is linked with the copyright
// files of the packages it came from. Each licence that it names has a
// License paragraph, with the text of the exceptions used with it.
export function copyrightText(document) {
  const licence = read(join(root, 'LICENSE'));
  const rank5 = /\nCopyright \(c\) ([^\n]+)\n\n([^]*)$/.exec(licence);
  if (!rank5) throw new Error("LICENSE has no 'Copyright (c) ...' line followed by the terms");
  const comment = dep5Text(`${opening(document)}\n`
    + 'The paragraph of usr/bin/rank5 gives the licence of all that the program\n'
    + 'holds, and in its Comment, for each component, what went into it and the\n'
    + "copyright file of the Debian package it came from, quoted in full. In this\n"
    + 'package the texts of the licences that Debian keeps are in\n'
    + '/usr/share/common-licenses; the others follow, in License paragraphs.');
  const all = [rank5[1], ...document.components.flatMap((c) => c.copyrights.flatMap(({ file }) => holders(file)))];
  let about = '';
  for (const c of document.components) {
    about += `${about ? '\n\n' : ''}${c.source} ${c.version}, from the package ${c.packages.join(', ')}: ${c.licence}.`;
    if (c['source-file']) about += ` Its complete source is ${c['source-file']}, in the release of this package.`;
    for (const note of c.notes) about += `\n\n${read(join(licences, note))}`;
    for (const { package: pkg, file } of c.copyrights) about += `\n\nThe copyright file of ${pkg}:\n\n${read(file)}`;
  }
  let n = 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'
    + 'Upstream-Name: rank5\n'
    + `Source: rank5-${document.version}.tar.gz, in the release of this package\n`
    + `Comment:${comment}\n\n`
    + `Files: *\nCopyright: ${rank5[1]}\nLicense: Expat\n\n`
    + `Files: usr/bin/rank5\nCopyright: ${dedupe(all).join('\n ')}\n`
    + `License: ${dep5Licence(document.licence)}\nComment:${dep5Text(about)}\n`;

  // A License paragraph for each licence, with the exceptions used with it:
  // its text where Debian does not keep it, else where it does.
  const withs = new Map();
  for (const [, id, exception] of document.licence.matchAll(/([A-Za-z][A-Za-z0-9.+-]*)(?: WITH ([A-Za-z0-9.+-]+))?/g)) {
    if (['AND', 'OR', 'WITH'].includes(id)) continue;
    if (!withs.has(id)) withs.set(id, []);
    if (exception) withs.get(id).push(exception);
  }
  for (const id of [...withs.keys()].sort((a, b) => byteOrder(dep5Names[a] ?? a, dep5Names[b] ?? b))) {
    let text;
    if (id === 'MIT') text = rank5[2];
    else if (commonLicences[id]) text = `On Debian systems the full text of this licence is in\n/usr/share/common-licenses/${commonLicences[id]}.`;
    else text = licenceText(id);
    for (const exception of dedupe(withs.get(id)).sort(byteOrder)) text += `\n\n${licenceText(exception)}`;
    n += `\nLicense: ${dep5Names[id] ?? id}${dep5Text(text)}\n`;
  }
  return n;
}

// Of the README's TEXT, what a Windows user needs: its title and first
// paragraph, with the blank line after it, and each section (its
// subsections with it) headed "Input", "Exit status", "On Windows" or
// "Licences and sources".
export function windowsReadme(text) {
  const wanted = /^#+ (Input|Exit status|On Windows|Licences and sources)$/;
  let [result, sections, words, done, blank, keep, level] = ['', false, false, false, false, false, 0];
  const lines = text.split('\n');
  if (text.endsWith('\n')) lines.pop();
  lines.forEach((line, i) => {
    const heading = i > 0 && /^(#+) /.exec(line);
    if (heading) {
      sections = true;
      if (!keep || heading[1].length <= level) [keep, level] = [wanted.test(line), heading[1].length];
    }
    if (sections) {
      if (keep) result += `${line}\n`;
      return;
    }
    if (line === '' && words) done = true;
    else if (line !== '' && i > 0) words = true;
    if (!done) result += `${line}\n`;
    else if (line === '' && !blank) [blank, result] = [true, `${result}\n`];
  });
  return result;
}

// CHANGELOG's TEXT as an RPM spec's %changelog, newest first as there, each
// % doubled, a snapshot's entry under the snapshot's VERSION:
//   rank5 (1.2.0) unstable; urgency=medium   * Tue Dec 22 2026 NAME <ADDRESS> - 1.2.0-1
//     * An item,                         ->  - An item,
//       continued.                             continued.
//    -- NAME <ADDRESS>  Tue, 22 Dec 2026 18:00:00 +0000
export function rpmChangelog(text, version) {
  let [changelog, items, entry] = ['', '', ''];
  for (const line of text.replaceAll('%', '%%').split('\n')) {
    let m;
    if (/^rank5 \(([^)]+)\) UNRELEASED/.test(line)) entry = version;
    else if ((m = /^rank5 \(([^)]+)\)/.exec(line))) [, entry] = m;
    else if ((m = /^ {2}\* (.*)$/.exec(line))) items += `- ${m[1]}\n`;
    else if ((m = /^ {4}(.*)$/.exec(line))) items += `  ${m[1]}\n`;
    else if ((m = /^ -- (.*>) {2}([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) /.exec(line))) {
      changelog += `* ${m[2]} ${m[4]} ${m[3]} ${m[5]} ${m[1]} - ${entry}-1\n${items}\n`;
      items = '';
    }
  }
  return changelog.trim();
}

if (realPath(process.argv[1] ?? '') === fileURLToPath(import.meta.url)) {
  try {
    const [name, version, map, program, carried, out] = process.argv.slice(2);
    if (!out) throw new Error('usage: node release/components.mjs TARGET VERSION MAP PROGRAM CARRIED OUT');
    const row = readTable('targets', 'name', 'kind', 'glibc', 'libc').find((line) => line.name === name);
    if (!row) throw new Error(`'${name}' is not a target that data/targets names`);
    const document = componentsDocument(map, { ...row, version, carried });
    document.sha256 = sha256(program);
    const outputs = {
      NOTICES: noticesText(document),
      copyright: copyrightText(document),
      'built-using': `${document['built-using']}\n`,
      licence: `${document.licence}\n`,
      'rank5-components.json': `${JSON.stringify(document, null, 2)}\n`,
      ...(row.kind === 'pe' && { README: windowsReadme(read(join(root, 'README.md'))) }),
      ...(!['pe', 'wasm'].includes(row.kind) && { changelog: rpmChangelog(read(join(root, 'CHANGELOG')), version) }),
    };
    for (const [file, text] of Object.entries(outputs)) writeFileSync(join(out, file), text);
  } catch (error) {
    process.stderr.write(`notices: ${error.message.replace(/\n$/, '')}\n`);
    process.exitCode = 1;
  }
}
