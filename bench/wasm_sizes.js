// bench/wasm_sizes.js: where a program's WebAssembly bytes go: every function's body attributed,
// by its name in Emscripten's symbol map, to SDL, the C library, the C++ library, Emscripten's
// glue or one of our own parts, beside the data and the module's other sections; then the
// largest functions. The code section's bodies are read with WABT's wasm-objdump (Debian's
// wabt); which library defined a C name comes from llvm-nm over SDL's library and Emscripten's
// system libraries.
// Usage: node bench/wasm_sizes.js --wasm FILE.wasm --symbols FILE.js.symbols --sdl libSDL2.a
//          [--system-libs DIR] [--top N] [--markdown]
// The symbol map comes from linking the program once more with --emit-symbol-map (bench/run
// does; the map changes nothing in the wasm). How to read the table: bench/RESULTS.md.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

function parseArgs(argv) {
  const options = { top: 15, markdown: false, 'system-libs': '/usr/share/emscripten/cache/sysroot/lib/wasm32-emscripten' };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (name === 'markdown') options.markdown = true;
    else if (['wasm', 'symbols', 'sdl', 'system-libs', 'top'].includes(name) && i + 1 < argv.length) options[name] = argv[++i];
    else usage(`unknown argument ${argv[i]}`);
  }
  for (const key of ['wasm', 'symbols', 'sdl']) {
    if (!options[key]) usage(`missing --${key}`);
    if (!fs.existsSync(options[key])) usage(`no ${options[key]}`);
  }
  options.top = Number(options.top);
  return options;
}

function usage(why) {
  console.error(`wasm_sizes.js: ${why}\n` +
                'usage: node bench/wasm_sizes.js --wasm FILE.wasm --symbols FILE.js.symbols --sdl libSDL2.a [--system-libs DIR] [--top N] [--markdown]');
  process.exit(2);
}

function run(command, args) {
  try {
    return execFileSync(command, args, { encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (error) {
    if (error.code === 'ENOENT') usage(`no ${command}: install Debian's ${command === 'wasm-objdump' ? 'wabt' : 'llvm'}`);
    return error.stdout || '';
  }
}

// The C names a static library defines.
function definedNames(archive) {
  const names = new Set();
  if (!fs.existsSync(archive)) return names;
  for (const line of run('llvm-nm', ['--defined-only', '-j', archive]).split('\n')) {
    if (line && !line.endsWith(':')) names.add(line.trim());
  }
  return names;
}

// The symbol map's names are escaped as in the names section: "\20" a space, "\28" a bracket.
const unescape = (name) => name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));

// The qualified name of a demangled function, without its return type and parameters.
function qualifiedName(demangled) {
  let depth = 0, start = 0;
  for (let i = 0; i < demangled.length; ++i) {
    const c = demangled[i];
    if (c === '<') ++depth;
    else if (c === '>') --depth;
    else if (c === '(' && depth === 0) {
      // "(anonymous namespace)" is part of the name, not its parameters.
      if (demangled.startsWith('(anonymous namespace)', i)) { i += '(anonymous namespace)'.length - 1; continue; }
      return demangled.slice(start, i);
    } else if (c === ' ' && depth === 0 && !demangled.startsWith('operator', i + 1 - 'operator'.length - 1)) start = i + 1;
  }
  return demangled.slice(start);
}

// The part each function belongs to.
const PARTS = ['the game (shell/, game/, pedrow/)', 'the stand-in library (classlib/)', 'the runtime (runtime/)',
  'the SDL backend (platform/)', 'the C++ library, for our types and its own', 'the C library and the allocator', 'SDL',
  "Emscripten's glue (exceptions, calls out)", 'unnamed'];

// Each part's word in the list of the largest functions.
const SHORT = Object.fromEntries(PARTS.map((p, i) => [p, ['game', 'classlib', 'runtime', 'platform', 'C++', 'C', 'SDL', 'glue', '?'][i]]));

function partOf(name, sdl, libc) {
  if (sdl.has(name)) return 'SDL';
  if (libc.has(name)) return 'the C library and the allocator';
  if (/^(invoke_|dynCall_|legalstub\$|legalfunc\$|__cxa_find_matching_catch|getTempRet0|setTempRet0|stackSave|stackRestore|stackAlloc|__wasm_|__set_stack_limits|emscripten_stack_|__errno_location|setThrew)/.test(name))
    return "Emscripten's glue (exceptions, calls out)";
  if (/^(Emscripten_|SDL_|emscripten_gl|byn\$mgfn-shared\$SDL)/.test(name)) return 'SDL';
  if (/^byn\$/.test(name)) return 'unnamed';
  const qualified = qualifiedName(name);
  if (qualified.startsWith('classlib::')) return 'the stand-in library (classlib/)';
  if (qualified.startsWith('runtime::')) return 'the runtime (runtime/)';
  if (qualified.startsWith('platform::')) return 'the SDL backend (platform/)';
  if (/^(std::|__cxxabiv1::|__cxa_|__gxx_|__dynamic_cast|operator new|operator delete|\(anonymous namespace\)::itanium_demangle|__cxx_|__libcpp|__emscripten_stdout)/.test(qualified) ||
      /^(__cxa_|_Unwind_|__cxxabiv1|std::)/.test(name))
    return 'the C++ library, for our types and its own';
  if (name.includes('(') || name === 'main' || name.startsWith('game_')) return 'the game (shell/, game/, pedrow/)';
  return 'the C library and the allocator';
}

function main() {
  const options = parseArgs(process.argv.slice(2));
  const names = new Map();
  for (const line of fs.readFileSync(options.symbols, 'utf8').split('\n')) {
    const colon = line.indexOf(':');
    if (colon > 0) names.set(Number(line.slice(0, colon)), unescape(line.slice(colon + 1)));
  }
  const sdl = definedNames(options.sdl);
  const libc = new Set();
  for (const lib of ['libc.a', 'libcompiler_rt.a', 'libemmalloc.a', 'libstubs.a', 'libsockets.a', 'libnoexit.a', 'libjsmath.a']) {
    for (const n of definedNames(path.join(options['system-libs'], lib))) libc.add(n);
  }

  // Section sizes, and each function body's.
  const headers = run('wasm-objdump', ['-h', options.wasm]);
  const sections = [];
  for (const match of headers.matchAll(/^\s*(\w+)\s+start=\S+\s+end=\S+\s+\(size=(0x[0-9a-f]+)\)/gm))
    sections.push([match[1], parseInt(match[2], 16)]);
  const details = run('wasm-objdump', ['-x', '-j', 'Code', options.wasm]);
  const functions = [];
  for (const match of details.matchAll(/^ - func\[(\d+)\] size=(\d+)/gm)) {
    const index = Number(match[1]);
    const name = names.get(index) || `func[${index}]`;
    functions.push({ name, size: Number(match[2]), part: names.has(index) ? partOf(name, sdl, libc) : 'unnamed' });
  }
  const total = fs.statSync(options.wasm).size;
  const byPart = new Map(PARTS.map((p) => [p, { size: 0, count: 0 }]));
  for (const f of functions) {
    const entry = byPart.get(f.part);
    entry.size += f.size;
    entry.count += 1;
  }
  const code = functions.reduce((sum, f) => sum + f.size, 0);
  const rows = [...byPart].filter(([, e]) => e.count > 0).sort((a, b) => b[1].size - a[1].size)
    .map(([part, e]) => [part, e.count, e.size]);
  for (const [section, size] of sections) if (section !== 'Code') rows.push([`${section} section`, '', size]);
  rows.push(['the code section\'s own framing', '', (sections.find(([s]) => s === 'Code') || [0, code])[1] - code]);

  const percent = (size) => (100 * size / total).toFixed(1);
  console.log(`${path.basename(options.wasm)}: ${total} bytes, ${functions.length} functions, ${code} bytes of code`);
  if (options.markdown) {
    console.log('\n| part | functions | bytes | % |\n|---|---:|---:|---:|');
    for (const [part, count, size] of rows) console.log(`| ${part} | ${count} | ${size} | ${percent(size)} |`);
  } else {
    for (const [part, count, size] of rows)
      console.log(`${part.padEnd(48)} ${String(count).padStart(6)} ${String(size).padStart(8)} ${percent(size).padStart(6)} %`);
  }
  console.log(`\nThe ${options.top} largest functions:`);
  for (const f of [...functions].sort((a, b) => b.size - a.size).slice(0, options.top))
    console.log(`${String(f.size).padStart(8)}  ${(SHORT[f.part] || f.part).padEnd(8)}  ${f.name.slice(0, 110)}`);
}

main();
