// node release/wasm.mjs MODULE: the stack of a WebAssembly module that
// wasm-ld linked, read from its bytes. Where the stack lies first in memory,
// below every data segment, and no function's frame takes more than a
// quarter of it, prints one line that says so and exits 0; else prints each
// problem, one a line, and exits 1. Packaging refuses such a module, and
// release/check a release that holds one.
//
// The stack pointer is the module's first global, a mutable i32, as wasm-ld
// makes it; the stack grows down from its initial value, so where the stack
// is first that value is its size. A frame is what a function takes from
// the stack pointer with `global.get SP; i32.const N; i32.sub`, which is how
// clang opens a frame; every such sequence in a body counts, so that nothing
// is missed (a frame grown by a size not known when it was compiled is not
// seen, and rank5 has none).
import { readFileSync } from 'node:fs';

// A reader of the module's bytes: LEB128 numbers, names, and sections.
function reader(bytes, at = 0, end = bytes.length) {
  const r = {
    at,
    end,
    byte() {
      if (r.at >= r.end) throw new Error('the module ends early');
      return bytes[r.at++];
    },
    // A LEB128 number, signed or not.
    leb(signed) {
      let value = 0n;
      let shift = 0n;
      let b = 0x80;
      while (b & 0x80) {
        b = r.byte();
        value |= BigInt(b & 0x7f) << shift;
        shift += 7n;
      }
      if (signed && b & 0x40) value -= 1n << shift;
      return Number(value);
    },
    unsigned: () => r.leb(false),
    signed: () => r.leb(true),
    name() {
      const length = r.unsigned();
      const text = Buffer.from(bytes.subarray(r.at, r.at + length)).toString('utf8');
      r.at += length;
      return text;
    },
    // A constant expression that is one i32.const, as wasm-ld writes the
    // stack pointer's start and the segments' offsets; null for any other.
    constant() {
      const op = r.byte();
      const value = op === 0x41 ? r.signed() : null;
      while (r.byte() !== 0x0b);
      return value;
    },
    limits() {
      if (r.byte() & 1) r.unsigned();
      r.unsigned();
    },
  };
  return r;
}

function stackOf(bytes) {
  if (bytes.length < 8 || Buffer.from(bytes.subarray(0, 8)).toString('hex') !== '0061736d01000000') {
    throw new Error('not a WebAssembly module');
  }
  const r = reader(bytes, 8);
  let importedFunctions = 0;
  let importedGlobals = 0;
  let pointer = null;
  const segments = [];
  const bodies = [];
  const names = new Map();
  while (r.at < r.end) {
    const id = r.byte();
    const size = r.unsigned();
    const s = reader(bytes, r.at, r.at + size);
    r.at += size;
    if (id === 2) {
      for (let n = s.unsigned(); n > 0; n--) {
        s.name();
        s.name();
        const kind = s.byte();
        if (kind === 0) {
          s.unsigned();
          importedFunctions++;
        } else if (kind === 1) {
          s.byte();
          s.limits();
        } else if (kind === 2) {
          s.limits();
        } else {
          s.byte();
          s.byte();
          importedGlobals++;
        }
      }
    } else if (id === 6 && importedGlobals === 0 && s.unsigned() > 0) {
      const type = s.byte();
      const mutable = s.byte();
      const start = s.constant();
      if (type === 0x7f && mutable === 1) pointer = start;
    } else if (id === 11) {
      for (let n = s.unsigned(); n > 0; n--) {
        const flags = s.unsigned();
        if (flags === 2) s.unsigned();
        const offset = flags === 1 ? undefined : s.constant();
        const length = s.unsigned();
        s.at += length;
        if (offset !== undefined) segments.push({ offset });
      }
    } else if (id === 10) {
      for (let n = s.unsigned(), index = importedFunctions; n > 0; n--, index++) {
        const length = s.unsigned();
        bodies.push({ index, at: s.at, end: s.at + length });
        s.at += length;
      }
    } else if (id === 0 && s.name() === 'name') {
      while (s.at < s.end) {
        const kind = s.byte();
        const length = s.unsigned();
        const sub = reader(bytes, s.at, s.at + length);
        s.at += length;
        if (kind !== 1) continue;
        for (let n = sub.unsigned(); n > 0; n--) names.set(sub.unsigned(), sub.name());
      }
    }
  }
  // global.get 0 (its index in any encoding); i32.const N; i32.sub, anywhere
  // in a body.
  const frames = bodies.map(({ index, at, end }) => {
    let largest = 0;
    for (let k = at; k < end; k++) {
      if (bytes[k] !== 0x23) continue;
      const c = reader(bytes, k + 1, end);
      try {
        if (c.unsigned() !== 0 || c.byte() !== 0x41) continue;
        const n = c.signed();
        if (c.byte() === 0x6b && n > largest) largest = n;
      } catch {
        // Not a frame after all: the bytes ran out.
      }
    }
    return { name: names.get(index) ?? `function ${index}`, bytes: largest };
  });
  frames.sort((x, y) => y.bytes - x.bytes);
  return { pointer, segments, frames };
}

// The problems of a module's stack, and the line that describes it.
function stackProblems(bytes) {
  const { pointer, segments, frames } = stackOf(bytes);
  const problems = [];
  if (pointer === null || segments.some((segment) => segment.offset === null)) {
    problems.push('its stack pointer or its data do not start at constants, as wasm-ld places them');
    return { problems, summary: '' };
  }
  // Where the stack is first, it runs down from the pointer's start to the
  // bottom of memory. Else it lies above the data and the zeroed data that
  // follows it, which the module gives no size for, so its size is not told.
  const largest = frames[0] ?? { name: 'no function', bytes: 0 };
  const below = segments.filter((segment) => segment.offset < pointer);
  if (below.length) {
    const data = Math.min(...below.map((segment) => segment.offset));
    problems.push(`its stack is not first: data lies at ${data}, below the stack; largest frame ${largest.bytes} bytes (${largest.name})`);
    return { problems, summary: '' };
  }
  const size = pointer;
  for (const frame of frames) {
    if (frame.bytes * 4 > size) {
      problems.push(`${frame.name} takes a frame of ${frame.bytes} bytes, over a quarter of the ${size}-byte stack`);
    }
  }
  const summary = `stack first, ${size} bytes; largest frame ${largest.bytes} bytes (${largest.name})`;
  return { problems, summary };
}

const [file] = process.argv.slice(2);
try {
  const { problems, summary } = stackProblems(readFileSync(file));
  console.log(problems.length ? problems.join('\n') : summary);
  process.exitCode = problems.length ? 1 : 0;
} catch (e) {
  console.log(`${file} cannot be read as a module: ${e.message}`);
  process.exitCode = 1;
}
