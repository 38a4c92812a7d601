// web/wasm/asyncify_list.js: the list of functions Asyncify instruments in the web build
// (web/wasm/asyncify-only.txt): made from Asyncify's advice and the stacks seen at each sleep,
// and checked against the advice of every build.
//
//   node asyncify_list.js probe --tests FILE --site DIR --out FILE  runs the page tests on DIR
//   node asyncify_list.js merge --advice FILE... --stacks FILE...   prints the list
//   node asyncify_list.js check --list FILE --advice FILE...        fails when the list misses one
//
// Advice files hold what a link with -sASYNCIFY_ADVISE -sASYNCIFY_IGNORE_INDIRECT printed: every
// function that reaches a sleep by direct calls, which the list must hold. Stack files hold the
// page's console lines of the probe build (web/wasm/asyncify_probe.js): the functions actually on
// the stack at each sleep, reached through function pointers too, which no advice sees.
// web/wasm/asyncify_list.sh runs both; the test web.asyncify_list runs `check`.
'use strict';

const fs = require('fs');

// Names as the names section holds them: the advice prints some characters as \XX.
const unescape = (name) => name.replace(/\\([0-9a-fA-F]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));

function adviceNames(file) {
  const names = new Set();
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const match = /^\[asyncify\] (.*) can change the state due to /.exec(line);
    if (match) names.add(unescape(match[1]));
  }
  if (names.size === 0) throw new Error(`${file} holds no advice: was the program linked with -sASYNCIFY_ADVISE?`);
  return names;
}

function stackNames(file) {
  const names = new Set();
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const at = line.indexOf('asyncify-stack: ');
    if (at >= 0) for (const name of JSON.parse(line.slice(at + 'asyncify-stack: '.length))) names.add(name);
  }
  return names;
}

// The list file: one name a line, nothing else (Emscripten reads every line as a name).
function listNames(file) {
  return new Set(fs.readFileSync(file, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l));
}

// Emscripten reads a '.' in a listed name as a space: such a name cannot be listed as it is.
function checkListable(names) {
  const bad = [...names].filter((name) => name.includes('.'));
  if (bad.length) throw new Error('names with a dot cannot be listed for Asyncify:\n  ' + bad.join('\n  '));
}

// Runs every page test (the web.* tests in FILE, ctest's --show-only=json-v1) on the probe
// build's site instead of the page's, keeping the stacks the page prints in OUT. Each test must
// pass: the probe build is the page's with every sleeping function instrumented.
function probe({ tests, site, out }) {
  const { spawnSync } = require('child_process');
  const stacks = [];
  let failed = 0;
  for (const test of JSON.parse(fs.readFileSync(tests, 'utf8')).tests) {
    const command = test.command || [];
    const at = command.indexOf('--site');
    if (!test.name.startsWith('web.') || at < 0) continue;
    command[at + 1] = site;
    const env = { ...process.env, WEB_TEST_ECHO: '^asyncify-stack: ' };
    const run = spawnSync(command[0], command.slice(1), { env, encoding: 'utf8', maxBuffer: 64 << 20 });
    if (run.status !== 0) {
      ++failed;
      console.error(`${test.name} failed on the probe build:\n${run.stdout}${run.stderr}`);
    } else {
      console.log(`${test.name}: passed`);
    }
    stacks.push(...run.stdout.split('\n').filter((line) => line.startsWith('asyncify-stack: ')));
  }
  fs.writeFileSync(out, stacks.join('\n') + '\n');
  if (failed) throw new Error(`${failed} page tests failed on the probe build`);
}

function parse(argv) {
  const options = { command: argv[0], advice: [], stacks: [], list: null };
  let key = null;
  for (const arg of argv.slice(1)) {
    if (arg.startsWith('--')) key = arg.slice(2);
    else if (['list', 'tests', 'site', 'out'].includes(key)) options[key] = arg;
    else if (key === 'advice' || key === 'stacks') options[key].push(arg);
    else throw new Error(`unexpected argument ${arg}`);
  }
  return options;
}


function main() {
  const options = parse(process.argv.slice(2));
  if (options.command === 'probe') {
    probe(options);
  } else if (options.command === 'merge') {
    const names = new Set();
    for (const file of options.advice) for (const name of adviceNames(file)) names.add(name);
    let seen = 0;
    for (const file of options.stacks) for (const name of stackNames(file)) { names.add(name); ++seen; }
    if (seen === 0) throw new Error('no stacks: the probe build printed none');
    checkListable(names);
    // The wrappers through which a try block calls a function: which of them lead to a sleep
    // changes with a signature or an inlining. All of them are few and small.
    for (const name of [...names]) if (name.startsWith('dynCall_')) names.delete(name);
    names.add('dynCall_*');
    process.stdout.write([...names].sort().join('\n') + '\n');
  } else if (options.command === 'check') {
    const listed = listNames(options.list);
    const missing = new Set();
    for (const file of options.advice) for (const name of adviceNames(file)) if (!listed.has(name)) missing.add(name);
    if (missing.size) {
      console.error(`${options.list} misses functions that reach a sleep (Asyncify's advice):\n  ` +
                    [...missing].sort().join('\n  ') +
                    '\nRun web/wasm/asyncify_list.sh to make the list again.');
      process.exit(1);
    }
    console.log(`${options.list} holds every function of the advice (${options.advice.length} programs)`);
  } else {
    throw new Error('usage: asyncify_list.js probe --tests FILE --site DIR --out FILE | merge --advice FILE... --stacks FILE... | check --list FILE --advice FILE...');
  }
}

try {
  main();
} catch (error) {
  console.error(error.message);
  process.exit(2);
}
