// The Node reader of the tables in data/, for the release tools written in
// Node.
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
export const targets = () => new Map(readTable('targets', 'name', 'kind').map((row) => [row.name, row]));
