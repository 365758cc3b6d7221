// The Node reader of the tables in data/, and the names of the release's
// files, for the release tools written in Node.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

// The top of the sources.
export const root = fileURLToPath(new URL('..', import.meta.url)).replace(/\/$/, '');

// readTable(NAME, COLUMN...): the rows of data/NAME, each an object keyed
// by the names of the columns, which its first line that is not a comment
// gives. Values are separated by spaces; the last column takes the rest of
// the line. It stops on a COLUMN that the table lacks.
export function readTable(name, ...needed) {
  const lines = readFileSync(`${root}/data/${name}`, 'utf8').split('\n').map((line) => line.trim())
    .filter((line) => line && !line.startsWith('#'));
  const columns = (lines.shift() ?? '').split(/\s+/);
  for (const column of needed) {
    if (!columns.includes(column)) throw new Error(`data/${name} has no column '${column}'`);
  }
  const pattern = new RegExp(`^${'(\\S+)\\s+'.repeat(columns.length - 1)}(.+)$`);
  return lines.map((line) => {
    const values = pattern.exec(line);
    if (!values) throw new Error(`data/${name}: cannot read '${line}'`);
    return Object.fromEntries(columns.map((column, i) => [column, values[i + 1]]));
  });
}

// The release targets, by name.
export const targets = () => new Map(readTable('targets', 'name', 'kind', 'deb', 'rpm').map((row) => [row.name, row]));

// The file names of the artifacts of the release of VERSION: those of a
// target (its kind and architectures from data/targets), and the release's
// own.
export function artifacts(version) {
  const names = {
    deb: (t) => `rank5_${version}_${t.deb}.deb`,
    rpm: (t) => `rank5-${version}-1.${t.rpm}.rpm`,
    tarball: (t) => `rank5-${version}-${t.name}.tar.gz`,
    zip: (t) => `rank5-${version}-${t.name}.zip`,
    source: `rank5-${version}.tar.gz`,
    page: `rank5-${version}.html`,
    buildinfo: `rank5-${version}.buildinfo`,
    bom: `rank5-${version}.cdx.json`,
  };
  names.of = (t) => (['pe', 'wasm'].includes(t.kind)
    ? [names.zip(t)] : [names.deb(t), names.rpm(t), names.tarball(t)]);
  return names;
}
