// web/test/page_test.js: one browser test of the web build, named on the command line: the page
// runs in headless Chromium, served from 127.0.0.1, and its picture is compared pixel for pixel
// with the headless replay of the same moment.
// Usage: node page_test.js CASE --site DIR --assets DIR --game-replay EXE --pedrow-replay EXE --work DIR
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');
const { installTestHooks } = require('./page_hooks');

const WIDTH = 835, HEIGHT = 480, TICK_MS = 100;
const ROOT = path.join(__dirname, '..', '..');

function parseArgs(argv) {
  const options = { case: argv[0], operands: [] };
  for (let i = 1; i < argv.length; ++i) {
    if (argv[i].startsWith('--')) options[argv[i].slice(2)] = argv[++i];
    else options.operands.push(argv[i]);
  }
  for (const key of ['site', 'assets', 'game-replay', 'pedrow-replay', 'work']) {
    if (!options[key]) throw new Error(`missing --${key}`);
    options[key] = path.resolve(options[key]);
  }
  return options;
}
const options = parseArgs(process.argv.slice(2));
fs.rmSync(options.work, { recursive: true, force: true });
fs.mkdirSync(options.work, { recursive: true });

// ---- pictures

function readPng(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  return { width: png.width, height: png.height, data: png.data };
}

function writePng(file, picture) {
  const png = new PNG({ width: picture.width, height: picture.height });
  picture.data.copy(png.data);
  fs.writeFileSync(file, PNG.sync.write(png));
}

// Pixels whose colour differs (alpha aside: the canvas and the replay are both opaque).
function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  let count = 0;
  for (let i = 0; i < a.data.length; i += 4)
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) ++count;
  return count;
}

function expectSame(actual, expected, what) {
  const count = differingPixels(actual, expected);
  if (count === 0) return;
  const stem = path.join(options.work, what.replace(/[^A-Za-z0-9]+/g, '_'));
  writePng(stem + '.page.png', actual);
  if (expected.width === actual.width && expected.height === actual.height) writePng(stem + '.expected.png', expected);
  throw new Error(`${what}: the page differs from the replay in ${count} pixels ` +
                  `(page ${actual.width}x${actual.height}, replay ${expected.width}x${expected.height}; see ${stem}.*.png)`);
}

// ---- the replay: the desktop's picture of the same moments

// The replay exits 3 when the scene could not be built whole: `status` says which the caller expects.
function replayFrames(program, scriptText, assets, name, status = 0) {
  const dir = path.join(options.work, name + '-frames');
  const script = path.join(options.work, name + '.script');
  fs.writeFileSync(script, scriptText);
  const run = spawnSync(options[program + '-replay'], [script, '--frames', dir], { cwd: assets, encoding: 'utf8' });
  if (run.status !== status) throw new Error(`replay of ${name} exited ${run.status}, not ${status}: ${run.stderr}`);
  return fs.readdirSync(dir).sort().map((f) => path.join(dir, f));
}

// The script's lines as events, in the replay's own format: press KEY, release KEY, tick [N].
function parseScript(text) {
  const events = [];
  for (const raw of text.split('\n')) {
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length === 0) continue;
    const [command, arg] = words;
    if (command === 'tick') events.push({ command, count: arg ? Number(arg) : 1 });
    else events.push({ command, key: playwrightKey(arg) });
  }
  return events;
}

function playwrightKey(word) {
  if (/^[A-Za-z]$/.test(word)) return word.toLowerCase();
  const named = { 13: 'Enter', 16: 'Shift', 17: 'Control', 18: 'Alt', 27: 'Escape', 32: 'Space',
                  37: 'ArrowLeft', 38: 'ArrowUp', 39: 'ArrowRight', 40: 'ArrowDown' };
  const code = Number(word);
  if (code >= 65 && code <= 90) return String.fromCharCode(code + 32);
  if (code >= 48 && code <= 57) return String.fromCharCode(code);
  if (named[code]) return named[code];
  throw new Error(`key ${word} cannot be typed by the page test`);
}

// ---- the page

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(ROOT, 'web', 'serve.js'), options.site, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (match) resolve({ server, url: match[1] });
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}: ${out}`)));
  });
}

async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// Opens the page for `program` with the test's hooks (page_hooks.js, run before the page's own
// scripts, with these options) and waits until its loop runs.
async function openPage(browser, url, program, hooks) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(installTestHooks, hooks);
  const page = await context.newPage();
  page.log = [];
  page.on('console', (m) => page.log.push(`console.${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.log.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => page.log.push(`request failed: ${r.url()}`));
  await page.goto(url + (program === 'game' ? '' : '?program=' + program));
  await page.waitForFunction(() => window.game !== undefined);
  // A program that stops before its loop runs never starts: its error ends the wait.
  const crashed = new Promise((resolve, reject) => page.on('pageerror', (e) => reject(
    new Error(`${program} stopped while starting: ${e.message}\n${page.log.join('\n')}`))));
  crashed.catch(() => {});
  await Promise.race([page.evaluate(() => window.game.started), crashed]);
  return page;
}

async function pagePixels(page) {
  const { width, height, rgba } = await page.evaluate(() => window.game.pixels());
  return { width, height, data: Buffer.from(rgba, 'base64') };
}

const advance = (page, ticks) => page.evaluate(([ms, n]) => window.game.advance(ms, n), [TICK_MS, ticks]);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- the cases

const cases = {
  // The first picture of each program is the replay's picture of the empty script.
  async first_picture(browser, url) { await firstPicture(browser, url, 'game'); },
  async pedrow_picture(browser, url) { await firstPicture(browser, url, 'pedrow'); },

  // Holding D walks the hero, as a player would hold it on a running clock; releasing the key,
  // or the page losing the focus while it is held, stops him.
  async hold_d(browser, url) {
    const page = await openPage(browser, url, 'game', {});
    const still = await pagePixels(page);
    await page.keyboard.down('d');
    await sleep(800);
    const walking = await pagePixels(page);
    if (differingPixels(walking, still) === 0) throw new Error('holding D for 0.8 s changed nothing');
    await page.keyboard.up('d');
    await sleep(300);
    const released = await pagePixels(page);
    await sleep(600);
    expectSame(await pagePixels(page), released, 'the hero after D was released');

    await page.keyboard.down('d');
    await sleep(600);
    const walkedOn = await pagePixels(page);
    if (differingPixels(walkedOn, released) === 0) throw new Error('holding D again changed nothing');
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await sleep(300);
    const blurred = await pagePixels(page);
    await sleep(600);
    expectSame(await pagePixels(page), blurred, 'the hero after the page lost the focus with D held');
    await page.keyboard.up('d');
  },

  // A replay scenario (operands: PROGRAM SCRIPT), key by key and tick by tick on a stopped
  // clock: after each line of the script the page shows the replay's picture of that moment.
  async sequence(browser, url) {
    const [program, file] = options.operands;
    const text = fs.readFileSync(file, 'utf8');
    const name = `${program}-${path.basename(file, '.script')}`;
    const frames = replayFrames(program, text, options.assets, name);
    const page = await openPage(browser, url, program, { manualClock: true });
    try {
      let frame = 0;
      expectSame(await pagePixels(page), readPng(frames[frame]), `${name} at the start`);
      for (const [line, event] of parseScript(text).entries()) {
        if (event.command === 'press') { await page.keyboard.down(event.key); frame += 1; }
        else if (event.command === 'release') { await page.keyboard.up(event.key); frame += 1; }
        else { await advance(page, event.count); frame += event.count; }
        await page.evaluate(() => window.game.settle());
        if (process.env.WEB_TEST_TRACE) console.log(`event ${line + 1}: ${JSON.stringify(event)}`);
        expectSame(await pagePixels(page), readPng(frames[frame]), `${name} after event ${line + 1}`);
      }
      if (frame !== frames.length - 1) throw new Error(`the replay drew ${frames.length} frames, the page ${frame + 1}`);
      console.log(`${name}: ${frame + 1} frames equal`);
    } catch (error) {
      error.message += '\n' + page.log.join('\n');
      throw error;
    }
  },

  // A bitmap missing from the package: the page shows the error box's message, and the scene
  // built up to that file, exactly as the replay draws it without the file.
  async missing_bitmap(browser, url) {
    const missing = 'merc_dead.bmp';
    const assets = path.join(options.work, 'assets');
    fs.cpSync(options.assets, assets, { recursive: true });
    fs.rmSync(path.join(assets, missing));
    const expected = readPng(replayFrames('game', '', assets, 'missing', 3)[0]);

    const page = await openPage(browser, url, 'game', { manualClock: true, removeFiles: [missing] });
    const box = page.locator('#error');
    if (!(await box.isVisible())) throw new Error('no error box on the page\n' + page.log.join('\n'));
    const title = await page.locator('#error-title').textContent();
    const message = await page.locator('#error-message').textContent();
    if (title !== 'Game' || message !== `Cannot open file ${missing}`)
      throw new Error(`the error box says "${title}": "${message}"`);
    // The record of error boxes that first_picture reads sees this one, and only it.
    const errors = await page.evaluate(() => window.game.errors);
    if (JSON.stringify(errors) !== JSON.stringify([{ title, message }]))
      throw new Error('the error boxes recorded: ' + JSON.stringify(errors));
    await page.screenshot({ path: path.join(options.work, 'missing-bitmap-page.png') });
    expectSame(await pagePixels(page), expected, 'the scene built before the missing bitmap');
    await page.click('#error-ok');
    if (await box.isVisible()) throw new Error('OK does not close the error box');
  },
};

async function firstPicture(browser, url, program) {
  const expected = readPng(replayFrames(program, '', options.assets, program)[0]);
  const start = Date.now();
  const page = await openPage(browser, url, program, { manualClock: true });
  console.log(`${program}: loaded and running ${Date.now() - start} ms after the request`);
  await page.screenshot({ path: path.join(options.work, `${program}-page.png`) });
  const actual = await pagePixels(page);
  writePng(path.join(options.work, `${program}-canvas.png`), actual);
  if (actual.width !== WIDTH || actual.height !== HEIGHT)
    throw new Error(`the canvas is ${actual.width}x${actual.height}, not ${WIDTH}x${HEIGHT}`);
  expectSame(actual, expected, `${program}'s first picture`);
  const errors = await page.evaluate(() => window.game.errors);
  if (errors.length) throw new Error('error boxes on a clean start: ' + JSON.stringify(errors));
}

async function main() {
  const test = cases[options.case];
  if (!test) throw new Error(`no case ${options.case}; cases: ${Object.keys(cases).join(', ')}`);
  const { server, url } = await startServer();
  const browser = await launch();
  try {
    await test(browser, url);
    console.log(`${options.case}: passed`);
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
