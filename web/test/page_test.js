// web/test/page_test.js: one browser test of the web build, named on the command line: the page
// runs in headless Chromium, served from 127.0.0.1, and its picture is compared pixel for pixel
// with the headless replay of the same moment.
// Usage: node page_test.js CASE --site DIR --assets DIR --game-replay EXE --pedrow-replay EXE --work DIR
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');
const { installTestHooks } = require('./page_hooks');
const { startServer } = require('./start_server');

const WIDTH = 835, HEIGHT = 480, TICK_MS = 100;
// A phone lying on its side: its screen in CSS pixels, three device pixels to each, touch.
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const ROOT = path.join(__dirname, '..', '..');
// WEB_TEST_ECHO=REGEX: the page's console lines that match are printed as they come, whether the
// case passes or fails.
const ECHO = process.env.WEB_TEST_ECHO ? new RegExp(process.env.WEB_TEST_ECHO) : null;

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

// The picture above the band the window draws its clock or progress line on (13 rows, along
// the bottom), for comparing a picture that has one with the replay's, which has none.
function aboveTheBand(picture) {
  const height = picture.height - 13;
  return { width: picture.width, height, data: picture.data.subarray(0, picture.width * 4 * height) };
}

// ---- the replay: the desktop's picture of the same moments

// The replay exits 3 when the scene could not be built whole: `status` says which the caller expects.
function replayFrames(program, scriptText, assets, name, status = 0) {
  return replay(program, scriptText, assets, name, status).frames;
}

// The replay's pictures, one before the script and one after each event, and its trace: the
// form's state after each event, as objects.
function replay(program, scriptText, assets, name, status = 0) {
  const dir = path.join(options.work, name + '-frames');
  const script = path.join(options.work, name + '.script');
  fs.writeFileSync(script, scriptText);
  const run = spawnSync(options[program + '-replay'], [script, '--frames', dir],
                        { cwd: assets, encoding: 'utf8', maxBuffer: 64 << 20 });
  if (run.status !== status) throw new Error(`replay of ${name} exited ${run.status}, not ${status}: ${run.stderr}`);
  const trace = run.stdout.split('\n').filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
  return { frames: fs.readdirSync(dir).sort().map((f) => path.join(dir, f)), trace };
}

// The script's lines as events, in the replay's own format: press KEY, release KEY, tick [N].
function parseScript(text) {
  const events = [];
  for (const raw of text.split('\n')) {
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length === 0) continue;
    const [command, arg] = words;
    if (command === 'tick') events.push({ command, count: arg ? Number(arg) : 1 });
    else events.push({ command, key: playwrightKey(arg), word: arg });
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

// ---- the player's inputs and the key events the form gets for them

// A step of play: ['down', INPUT, KEY] (an input goes down, giving KEY, or nothing with null),
// ['up', INPUT], ['slide', INPUT, TO, KEY] (a finger slides from one touch button to another:
// the first comes up, then the second goes down), ['upAll', HOW] (every input held comes up:
// a cancelled touch, the page hidden, a pad pulled out),
// ['tick', N] (the clock moves on N ticks), or ['call', WHAT, FUNCTION] (the test does something
// else on the page, on the stopped clock, that gives the form no key). INPUT names what the
// driver presses: a key, a touch button, a pad control.

// The replay script of the key events the form gets for `steps`: a key goes down with the
// first input that gives it and up with the last. With `repeats` (pads and touch buttons), the
// key pressed last repeats while held, 500 ms after its press and then every 33 ms, a repeat
// reaching the form on the loop's next pass, before the tick due then; the stopped clock moves
// a tick at a time, so there is at most one repeat before each tick. Returns the script's lines
// and, for each step, the number of the replay's frame that shows its end.
function formScript(steps, repeats) {
  const held = [];  // [input, key], in the order pressed
  const lines = [], marks = [];
  let last = null, nextRepeat = 0, now = 0;
  const holds = (key) => held.some(([, k]) => k === key);
  const up = (index) => {
    const [[, key]] = held.splice(index, 1);
    if (key === null || holds(key)) return;
    lines.push(`release ${key}`);
    if (last === key) last = null;
  };
  const down = (input, key) => {
    if (held.some(([i]) => i === input)) return;
    const first = key !== null && !holds(key);
    held.push([input, key]);
    if (!first) return;
    lines.push(`press ${key}`);
    last = key;
    nextRepeat = now + 500;
  };
  for (const step of steps) {
    const [what, input, key] = step;
    if (what === 'down') {
      down(input, key);
    } else if (what === 'up' || what === 'slide') {
      const index = held.findIndex(([i]) => i === input);
      if (index >= 0) up(index);
      if (what === 'slide') down(step[2], step[3]);
    } else if (what === 'upAll') {
      while (held.length) up(held.length - 1);
    } else if (what === 'tick') {
      for (let i = 0; i < step[1]; ++i) {
        now += TICK_MS;
        if (repeats && last !== null && now >= nextRepeat) {
          lines.push(`press ${last}`);
          nextRepeat = Math.max(nextRepeat + 33, now + 1);
        }
        lines.push('tick');
      }
    }
    marks.push(lines.length);
  }
  return { text: lines.join('\n') + '\n', marks };
}

// Plays `steps` on the page through `drive` (which presses and releases inputs; ticks move the
// stopped clock) and compares the page's picture after every step with the replay's picture
// of the same moment. Returns the replay's trace.
async function playSteps(page, program, name, steps, drive, { repeats = false } = {}) {
  const { text, marks } = formScript(steps, repeats);
  const { frames, trace } = replay(program, text, options.assets, name);
  try {
    expectSame(await pagePixels(page), readPng(frames[0]), `${name} at the start`);
    for (const [index, step] of steps.entries()) {
      if (step[0] === 'tick') await advance(page, step[1]);
      else if (step[0] === 'call') await step[2]();
      else await drive(step);
      await page.evaluate(() => window.game.settle());
      if (process.env.WEB_TEST_TRACE) console.log(`step ${index + 1}: ${JSON.stringify(step)}`);
      const what = step[0] === 'call' ? step[1] : step.join(' ');
      expectSame(await pagePixels(page), readPng(frames[marks[index]]), `${name} after step ${index + 1} (${what})`);
    }
    if (marks[marks.length - 1] !== frames.length - 1)
      throw new Error(`the replay drew ${frames.length} frames, the page ${marks[marks.length - 1] + 1}`);
  } catch (error) {
    error.message += '\n' + page.log.join('\n');
    throw error;
  }
  console.log(`${name}: ${frames.length} frames equal`);
  return trace;
}

// Drivers: each takes a step other than a tick and does it on the page.
const keyboardDriver = (page) => async ([what, input]) => {
  if (what === 'down') await page.keyboard.down(input);
  else if (what === 'up') await page.keyboard.up(input);
  else throw new Error(`the keyboard cannot ${what}`);
};

// The browser's standard gamepad: its buttons by the controls file's names, and each stick
// direction as an axis and a sign.
const PAD_BUTTONS = {
  a: 0, b: 1, x: 2, y: 3, leftshoulder: 4, rightshoulder: 5, lefttrigger: 6, righttrigger: 7, back: 8, start: 9,
  leftstick: 10, rightstick: 11, dpup: 12, dpdown: 13, dpleft: 14, dpright: 15, guide: 16,
};
const PAD_AXES = { 'leftx-': [0, -1], 'leftx+': [0, 1], 'lefty-': [1, -1], 'lefty+': [1, 1] };
const gamepadDriver = (page) => async ([what, input]) => {
  if (what === 'upAll') return page.evaluate(() => window.game.gamepad.disconnect());
  const down = what === 'down';
  if (input in PAD_BUTTONS) return page.evaluate(([i, d]) => window.game.gamepad.button(i, d), [PAD_BUTTONS[input], down]);
  const [axis, sign] = PAD_AXES[input];
  return page.evaluate(([a, v]) => window.game.gamepad.axis(a, v), [axis, down ? sign : 0]);
};

// Fingers on the touch buttons, through the browser's own touch input: each input is a touch
// button's key, touched at its middle. 'upAll' takes every finger away: 'cancel' cancels the
// touches; 'hidden', 'pagehide' and 'blur' leave the fingers down and tell the page it is
// hidden, being left or has lost the focus; drive.lift() then lifts those fingers.
async function touchDriver(page) {
  const cdp = await page.context().newCDPSession(page);
  const fingers = new Map();
  let nextId = 1, left = [];
  // A start or a move lists every finger down, an end the fingers lifted.
  const send = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  const middle = async (key) => {
    const box = await page.locator(`.touch-button[data-key="${key}"]`).boundingBox();
    if (!box) throw new Error(`no touch button for ${key}`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const drive = async ([what, input, to]) => {
    if (what === 'down') {
      fingers.set(input, { ...(await middle(input)), id: nextId++ });
      await send('touchStart', [...fingers.values()]);
    } else if (what === 'up') {
      const finger = fingers.get(input);
      fingers.delete(input);
      await send('touchEnd', [finger]);
    } else if (what === 'slide') {
      const finger = fingers.get(input);
      fingers.delete(input);
      fingers.set(to, { ...finger, ...(await middle(to)) });
      await send('touchMove', [...fingers.values()]);
    } else if (what === 'upAll' && input === 'cancel') {
      fingers.clear();
      await send('touchCancel', []);
    } else if (what === 'upAll') {
      left = [...fingers.values()];
      fingers.clear();
      await page.evaluate((how) => {
        if (how === 'hidden') {
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
          document.dispatchEvent(new Event('visibilitychange'));
          delete document.hidden;
          document.dispatchEvent(new Event('visibilitychange'));
        } else if (how === 'pagehide') {
          window.dispatchEvent(new PageTransitionEvent('pagehide'));
        } else {
          window.dispatchEvent(new FocusEvent('blur'));
        }
      }, input);
    }
  };
  drive.lift = async () => {
    if (left.length) await send('touchEnd', left);
    left = [];
  };
  return drive;
}

// ---- the page

const LAUNCH = {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
};

async function launch() {
  return chromium.launch(LAUNCH);
}

// Opens the page for `program` with the test's hooks (page_hooks.js, run before the page's own
// scripts, with these options) and waits until its loop runs. `device` sets the browser
// context's viewport, pixel ratio, touch and the like (a desktop window by default).
// `prepare`, when given, is awaited with the new context before the page opens.
async function openPage(browser, url, program, hooks, device = { viewport: { width: 1280, height: 800 } }, prepare) {
  const context = await browser.newContext(device);
  if (prepare) await prepare(context);
  await context.addInitScript(installTestHooks, hooks);
  const page = await context.newPage();
  page.log = [];
  page.on('console', (m) => {
    page.log.push(`console.${m.type()}: ${m.text()}`);
    if (ECHO && ECHO.test(m.text())) console.log(m.text());
  });
  page.on('pageerror', (e) => page.log.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => page.log.push(`request failed: ${r.url()}`));
  page.responses = [];
  page.on('response', (r) => page.responses.push(r));
  await page.goto(url + (program === 'game' ? '' : '?program=' + program));
  await waitForStart(page, program);
  return page;
}

// Waits until the program's loop runs; a program that stops before it runs ends the wait.
async function waitForStart(page, program) {
  await page.waitForFunction(() => window.game !== undefined);
  const crashed = new Promise((resolve, reject) => page.on('pageerror', (e) => reject(
    new Error(`${program} stopped while starting: ${e.message}\n${page.log.join('\n')}`))));
  crashed.catch(() => {});
  await Promise.race([page.evaluate(() => window.game.started), crashed]);
}

async function pagePixels(page) {
  const { width, height, rgba } = await page.evaluate(() => window.game.pixels());
  return { width, height, data: Buffer.from(rgba, 'base64') };
}

const advance = (page, ticks) => page.evaluate(([ms, n]) => window.game.advance(ms, n), [TICK_MS, ticks]);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- the site kept by the service worker (web/page/sw.js)

const CACHE_PREFIX = 'game-site-';

// The build a site's worker names (web/wasm/site_worker.cmake writes it).
function workerBuild(site) {
  const match = /^const BUILD = '([0-9a-f]+)';$/m.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'));
  if (!match) throw new Error(`no build named in ${site}/sw.js`);
  return match[1];
}

// Waits until the page is under an active worker and `build`'s cache is its folder's only one
// (the worker of that build has taken over and dropped the others).
async function waitForWorker(page, build) {
  const folder = await page.evaluate(() => new URL('./', location.href).href);
  const state = () => page.evaluate(async (site) => {
    const worker = navigator.serviceWorker.controller;
    const registration = await navigator.serviceWorker.getRegistration();
    return { controller: worker && worker.state, installing: !!(registration && registration.installing),
             waiting: !!(registration && registration.waiting),
             caches: (await caches.keys()).filter((name) => name.startsWith('game-site-') && name.endsWith('@' + site)) };
  }, folder);
  const wanted = JSON.stringify({ controller: 'activated', installing: false, waiting: false,
                                  caches: [`${CACHE_PREFIX}${build}@${folder}`] });
  let now;
  for (let i = 0; i < 600; ++i) {
    now = JSON.stringify(await state());
    if (now === wanted) return;
    await sleep(100);
  }
  throw new Error(`the worker of build ${build} never took over: ${now}\n${page.log.join('\n')}`);
}

// Waits until the browser has looked for a new worker and any it found has finished its install,
// well or not.
async function settleWorkers(page) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    while (registration.installing) await new Promise((resolve) => setTimeout(resolve, 50));
  });
}

// Cuts the page off the network: the server stopped, and the browser told it is offline.
async function cutNetwork(page, server) {
  const ended = new Promise((resolve) => server.once('exit', resolve));
  server.kill();
  await ended;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
}

// Reloads the page; every file of the site must come from the worker.
async function reloadFromWorker(page, program) {
  page.responses = [];
  await page.reload();
  await waitForStart(page, program);
  const fromNetwork = page.responses.filter((r) => !r.fromServiceWorker()).map((r) => r.url());
  if (fromNetwork.length) throw new Error(`fetched past the worker: ${fromNetwork.join(', ')}`);
  if (!page.responses.length) throw new Error('the reload fetched nothing');
}

// A copy of the site in the work folder, served on its own, that a case may change and stop.
async function siteCopy(name) {
  const site = path.join(options.work, name);
  fs.rmSync(site, { recursive: true, force: true });
  fs.cpSync(options.site, site, { recursive: true });
  return { site, ...(await startServer(site)) };
}

// Writes `file` of `site` anew, its compressed copies gone (they would be the old file's).
function rewrite(site, file, text) {
  fs.writeFileSync(path.join(site, file), text);
  for (const suffix of ['.br', '.gz']) fs.rmSync(path.join(site, file + suffix), { force: true });
}

const sha256 = (text) => require('crypto').createHash('sha256').update(text).digest('hex');

// ---- the cases

const cases = {
  // axe-core's rules (WCAG A and AA, and its best practices) pass on both programs' pages,
  // on a desktop window and on a phone with the touch buttons, once the program runs.
  async accessibility(browser, url) {
    const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    const found = [];
    for (const program of ['game', 'pedrow']) {
      for (const [what, device] of [['a desktop window', undefined], ['a phone', PHONE]]) {
        const page = await openPage(browser, url, program, {}, device);
        await page.addScriptTag({ content: axe });
        const violations = await page.evaluate(async () => {
          // Every rule axe runs by default, and the visible words in a control's name, which it
          // still counts as experimental.
          const result = await window.axe.run(document, { rules: { 'label-content-name-mismatch': { enabled: true } } });
          return result.violations.map((v) => `${v.id} (${v.help}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        });
        for (const v of violations) found.push(`${program} on ${what}: ${v}`);
        await page.context().close();
      }
    }
    if (found.length) throw new Error('accessibility rules broken:\n  ' + found.join('\n  '));
  },

  // Nothing on the page moves while it loads and the program starts: the browser records no
  // layout shift on either program's page, on a desktop window or on a phone, standing up or
  // on its side (the touch buttons and the picture's size are settled before the first paint).
  // page.js comes late, as on a slow phone network, so that the page is painted before it runs.
  async steady_layout(browser, url) {
    const found = [];
    const devices = [['a desktop window', undefined], ['a phone on its side', PHONE],
                     ['a phone standing up', { ...PHONE, viewport: { width: 390, height: 844 } }]];
    for (const program of ['game', 'pedrow']) {
      for (const [what, device] of devices) {
        const page = await openPage(browser, url, program, {}, device, (context) => context.route('**/page.js',
          async (route) => { await sleep(400); await route.continue(); }));
        await sleep(500);  // the first frames after the start, when a late change would show
        const shifts = await page.evaluate(() => window.game.layoutShifts());
        for (const shift of shifts) found.push(`${program} on ${what}: ${shift}`);
        await page.context().close();
      }
    }
    if (found.length) throw new Error('the page moved while loading:\n  ' + found.join('\n  '));
  },

  // The picture survives whatever the page goes through while the hero stands still, when
  // nothing in it changes: a smaller and a larger window, a phone turned upright and back, full
  // screen and back, another tab in front and back again, and the canvas's contents lost (as
  // the browser loses them when it drops the canvas's memory). Each time the canvas shows the
  // picture it showed before.
  async picture_kept(browser, url) {
    for (const [what, device, turns] of [
      ['a desktop window', undefined, [{ width: 900, height: 600 }, { width: 1280, height: 800 }]],
      ['a phone', PHONE, [{ width: 390, height: 844 }, { width: 844, height: 390 }]]]) {
      const page = await openPage(browser, url, 'game', {}, device);
      await sleep(300);
      const before = await pagePixels(page);
      const check = async (after) => {
        await sleep(400);
        const now = await pagePixels(page);
        const differ = now.width === before.width && now.height === before.height ?
          differingPixels(now, before) : now.width * now.height;
        if (differ) throw new Error(`${what}, ${after}: ${differ} pixels differ from the picture before`);
      };
      for (const size of turns) {
        await page.setViewportSize(size);
        await check(`resized to ${size.width} by ${size.height}`);
      }
      await page.click('#fullscreen');
      await check('in full screen');
      await page.evaluate(() => document.exitFullscreen());
      await check('back from full screen');
      const other = await page.context().newPage();
      await other.bringToFront();
      await other.close();
      await page.bringToFront();
      await check('with another tab in front and back');
      await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        canvas.getContext('2d').clearRect(0, 0, canvas.width, canvas.height);
        canvas.dispatchEvent(new Event('contextlost'));
        canvas.dispatchEvent(new Event('contextrestored'));
      });
      await check('its contents lost and given back');
      await page.context().close();
    }
  },

  // The first picture of each program is the replay's picture of the empty script, drawn from
  // the site's files fetched as their compressed copies.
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

  // While the hero stands and no key is held, the page puts no picture on the canvas, on the
  // running clock, for either program; holding D does, and releasing it lets the page rest again.
  async quiet_standing(browser, url) {
    for (const program of ['game', 'pedrow']) {
      const page = await openPage(browser, url, program, {});
      await sleep(300);
      const before = await page.evaluate(() => window.game.presents());
      await sleep(1500);
      const standing = await page.evaluate(() => window.game.presents()) - before;
      if (standing !== 0) throw new Error(`${program}: ${standing} pictures put on the canvas in 1.5 s of standing still`);
      await page.keyboard.down('d');
      await sleep(600);
      await page.keyboard.up('d');
      const walked = await page.evaluate(() => window.game.presents()) - before;
      if (walked === 0) throw new Error(`${program}: walking put no picture on the canvas`);
      await sleep(600);
      const rested = await page.evaluate(() => window.game.presents());
      await sleep(1500);
      const after = await page.evaluate(() => window.game.presents()) - rested;
      if (after !== 0) throw new Error(`${program}: ${after} pictures put on the canvas in 1.5 s after the walk`);
      await page.context().close();
    }
  },

  // A replay scenario (operands: PROGRAM SCRIPT), key by key and tick by tick on a stopped
  // clock: after each line of the script the page shows the replay's picture of that moment.
  async sequence(browser, url) {
    const [program, file] = options.operands;
    const steps = parseScript(fs.readFileSync(file, 'utf8')).map((event) => {
      if (event.command === 'press') return ['down', event.key, event.word];
      if (event.command === 'release') return ['up', event.key];
      return ['tick', event.count];
    });
    const page = await openPage(browser, url, program, { manualClock: true });
    await playSteps(page, program, `${program}-${path.basename(file, '.script')}`, steps, keyboardDriver(page));
  },

  // A gamepad of the browser's standard mapping, plugged in while the game runs: the page says
  // so; the default layout walks the hero with the d-pad and the left stick, two inputs on one
  // key making one press and one release, a held button repeating as a held key does; a
  // button chosen for walking on the page walks; pulling the pad out lets go of what it held.
  async gamepad(browser, url) {
    const page = await openPage(browser, url, 'game', { manualClock: true, gamepad: true });
    const said = () => page.locator('#gamepad').textContent();
    if (!/^No gamepad/.test(await said())) throw new Error(`before a pad is plugged in the page says "${await said()}"`);
    await page.evaluate(() => window.game.gamepad.connect());
    await page.evaluate(() => window.game.settle());
    if (!(await said()).includes('Test pad')) throw new Error(`with a pad plugged in the page says "${await said()}"`);

    // The bottom face button chosen for walking right: the knife, which had it, takes the
    // d-pad's right in exchange.
    const chooseA = async () => {
      await page.selectOption('#controls tbody tr:nth-child(1) select', 'a');
      const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('game-level.controls')).pads);
      if (kept.D !== 'a' || kept.F !== 'dpright') throw new Error('the pad controls kept: ' + JSON.stringify(kept));
    };
    await playSteps(page, 'game', 'gamepad', [
      ['tick', 2],
      ['down', 'dpright', 'D'], ['tick', 3],
      ['down', 'leftx+', 'D'], ['tick', 3],   // the stick too: nothing new; D repeats from 500 ms on
      ['up', 'dpright'], ['tick', 2],         // the stick still holds D
      ['up', 'leftx+'], ['tick', 2],
      ['down', 'b', 'W'], ['up', 'b'], ['down', 'dpleft', 'A'], ['tick', 2], ['up', 'dpleft'], ['tick', 1],
      ['call', 'the A button chosen for walking right', chooseA],
      ['down', 'a', 'D'], ['tick', 3], ['up', 'a'], ['tick', 1],
      ['down', 'dpright', 'F'], ['tick', 1], ['up', 'dpright'], ['tick', 1],
      ['down', 'a', 'D'], ['tick', 2], ['upAll'], ['tick', 2],   // pulled out with the button held
    ], gamepadDriver(page), { repeats: true });
    if (!/^No gamepad/.test(await said())) throw new Error(`with the pad pulled out the page says "${await said()}"`);
  },

  // A pad reporting more buttons and axes than the program holds: it is cut down before the
  // program reads it, and plays as the standard pad does; nothing stops the game.
  async gamepad_many(browser, url) {
    const page = await openPage(browser, url, 'game',
      { manualClock: true, gamepad: true, gamepadButtons: 80, gamepadAxes: 80 });
    await page.evaluate(() => window.game.gamepad.connect());
    await page.evaluate(() => window.game.settle());
    await playSteps(page, 'game', 'gamepad-many', [
      ['tick', 2], ['down', 'dpright', 'D'], ['tick', 3], ['up', 'dpright'], ['tick', 2],
      ['down', 'dpleft', 'A'], ['tick', 2], ['up', 'dpleft'], ['tick', 1],
    ], gamepadDriver(page), { repeats: true });
    if (await page.locator('#error').isVisible())
      throw new Error('the page shows: ' + await page.locator('#error-message').textContent());
    const faults = page.log.filter((line) => /^page error/.test(line));
    if (faults.length) throw new Error('the page failed:\n' + faults.join('\n'));
    // A fault the program does not catch itself stops it with a message on the page.
    await page.evaluate(() => setTimeout(() => { throw new RangeError('memory access out of bounds'); }));
    await page.locator('#error').waitFor();
    const said = await page.locator('#error-message').textContent();
    if (said !== 'The game stopped: RangeError: memory access out of bounds')
      throw new Error('after a fault the page says: ' + said);
  },

  // Stored controls the page cannot use (an unknown key, the page's own F11, a key or pad
  // control given to two game keys, an unknown pad control) go back to their defaults, the
  // panel says so once, and the keys left work as the replay says.
  async stored_controls(browser, url) {
    const storedControls = JSON.stringify({
      keys: { D: 'Zzz', A: 'D', W: 'F11', S: 'S', E: 'Left', Q: 'Left', F: 'Space' },
      pads: { D: 'bogus', F: 'dpleft' },
    });
    const page = await openPage(browser, url, 'game', { manualClock: true, storedControls });
    const shown = await page.locator('#controls tbody button.key').allTextContents();
    const expected = ['D', 'A', 'W', 'S', '←', 'Q', 'Space'];
    if (shown.join() !== expected.join()) throw new Error(`the panel shows the keys ${shown}, not ${expected}`);
    const pads = await page.locator('#controls tbody select').evaluateAll((lists) => lists.map((l) => l.value));
    const expectedPads = ['dpright', 'dpleft', 'b', 'x', 'rightshoulder', 'leftshoulder', 'a'];
    if (pads.join() !== expectedPads.join()) throw new Error(`the panel shows the pad controls ${pads}, not ${expectedPads}`);
    const notes = await page.locator('#controls-dropped').allTextContents();
    if (notes.length !== 1 || !['Zzz', 'F11', 'bogus', 'Left for climb a ledge on the left', 'dpleft']
      .every((word) => notes[0].includes(word))) throw new Error('the panel says: ' + JSON.stringify(notes));
    await playSteps(page, 'game', 'stored-controls', [
      ['tick', 1], ['down', 'd', 'D'], ['tick', 3], ['up', 'd'], ['tick', 1],
      ['down', 'ArrowLeft', 'E'], ['tick', 2], ['up', 'ArrowLeft'], ['tick', 1],
    ], keyboardDriver(page));
    const complaints = page.log.filter((line) => /controls/i.test(line) && !line.includes('Stored controls'));
    if (complaints.length) throw new Error('the program complained of the controls file:\n' + complaints.join('\n'));
  },

  // A key the window keeps, chosen in the panel, is refused there with a word saying why, and
  // the game key keeps its key: F12 (the screenshot key) for walking right, and under Practice
  // Backspace (the rewind key) for walking left.
  async kept_keys_refused(browser, url) {
    for (const [practice, row, key, shows, why] of [
      [false, 1, 'F12', 'D', "F12 is the window's screenshot key and can't be a game key."],
      [true, 2, 'Backspace', 'A', "Backspace is the window's rewind key under --practice and can't be a game key."]]) {
      const page = await openPage(browser, url, 'game', { manualClock: true }, undefined, (context) => practice &&
        context.addInitScript(() => localStorage.setItem('game-level.practice', 'on')));
      try {
        const button = page.locator(`#controls tbody tr:nth-child(${row}) button.key`);
        await button.click();
        await page.keyboard.press(key);
        if (await button.textContent() !== shows) throw new Error(`${key} was taken: the panel shows ${await button.textContent()}`);
        const note = await page.locator('#controls-refused').textContent();
        if (note !== why) throw new Error(`the panel says "${note}"`);
        const kept = await page.evaluate(() => localStorage.getItem('game-level.controls'));
        if (kept !== null && JSON.parse(kept).keys[shows] !== shows) throw new Error('kept: ' + kept);
      } finally {
        await page.context().close();
      }
    }
  },

  // Names every object has ("constructor", "__proto__", ...) are no program's and no key's:
  // ?program= with one starts the level, as an unknown name does, and a stored toggle named so
  // is dropped with its own name.
  async object_names(browser, url) {
    for (const asked of ['constructor', '__proto__', 'toString', 'hasOwnProperty']) {
      const context = await browser.newContext();
      await context.addInitScript(installTestHooks, {
        storedControls: JSON.stringify({ toggles: { [asked]: true, D: true } }) });
      const page = await context.newPage();
      page.log = [];
      page.on('pageerror', (e) => page.log.push(`page error: ${e.message}`));
      try {
        await page.goto(url + '?program=' + asked);
        await waitForStart(page, 'game');
        if (await page.title() !== 'Game') throw new Error(`?program=${asked}: the page is "${await page.title()}"`);
        if (page.log.length) throw new Error(`?program=${asked}:\n${page.log.join('\n')}`);
        const notes = await page.locator('#controls-dropped').allTextContents();
        if (notes.length !== 1 || !notes[0].includes(`tapping for ${asked}`))
          throw new Error(`a stored toggle named ${asked}: the panel says ${JSON.stringify(notes)}`);
      } finally {
        await context.close();
      }
    }
  },

  // A cut-short or empty assets.data (a server that stopped sending, a copy half made) is named
  // on the page as cut short, and "Loading…" goes.
  async assets_cut_short(browser) {
    for (const [what, keep] of [['cut short', 768062], ['empty', 0]]) {
      const { site, server, url } = await siteCopy(`site-assets-${keep}`);
      const context = await browser.newContext();
      try {
        const whole = fs.readFileSync(path.join(site, 'assets.data'));
        rewrite(site, 'assets.data', whole.subarray(0, keep));
        const page = await context.newPage();
        await page.goto(url);
        await page.locator('#error').waitFor({ state: 'visible' });
        const message = await page.locator('#error-message').textContent();
        const expected = `The game stopped: assets.data is cut short: ${keep} of its ${whole.length} bytes came; reload the page`;
        if (message !== expected) throw new Error(`${what}: the page says "${message}"`);
        const status = await page.locator('#status').textContent();
        if (status !== '') throw new Error(`${what}: the page still says "${status}"`);
      } finally {
        server.kill();
        await context.close();
      }
    }
  },

  // The session saved as a recording downloads as a script of what was played; opened again by
  // the file picker, the page starts again watching it, the transport shown: at each tick the
  // replay's picture of that tick, paused by its button, stepped on; taken over by touch, the
  // transport goes and the keys are the player's again. And dropped on the picture, it opens too.
  async recordings(browser, url) {
    const page = await openPage(browser, url, 'game', { manualClock: true }, PHONE);
    try {
      const played = [['tick', 1], ['down', 'd', 'D'], ['tick', 6], ['up', 'd'], ['tick', 2]];
      await playSteps(page, 'game', 'to-record', played, keyboardDriver(page));
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#record-save')]);
      const file = path.join(options.work, 'saved.script');
      await download.saveAs(file);
      const text = fs.readFileSync(file, 'utf8');
      const [header, ...body] = text.split('\n');
      if (!/^# game-level \S+, recorded /.test(header)) throw new Error(`the recording begins "${header}"`);
      if (body.join('\n') !== 'tick\npress D\ntick 6\nrelease D\ntick 2\n') throw new Error(`the recording holds:\n${text}`);
      if (!/^game-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.script$/.test(download.suggestedFilename()))
        throw new Error(`saved as ${download.suggestedFilename()}`);

      const { frames, trace } = replay('game', text, options.assets, 'watched');
      const afterTick = trace.map((line, i) => [line.event, i]).filter(([event]) => event === 'tick').map(([, i]) => i);
      await Promise.all([page.waitForNavigation(), page.setInputFiles('#record-file', file)]);
      await waitForStart(page, 'game');
      if (!(await page.locator('#transport').isVisible())) throw new Error('no transport while watching');
      if (await page.locator('#transport-name').textContent() !== 'Watching saved.script')
        throw new Error('the transport says ' + await page.locator('#transport-name').textContent());
      expectSame(await pagePixels(page), readPng(frames[0]), 'watched at the start');
      for (let tick = 1; tick <= 4; ++tick) {
        await advance(page, 1);
        expectSame(await pagePixels(page), readPng(frames[afterTick[tick - 1]]), `watched at tick ${tick}`);
      }
      // The transport used, its progress line shows along the bottom: the picture above it is
      // the replay's.
      await page.tap('[data-action=watchpause]');
      await advance(page, 3);
      expectSame(aboveTheBand(await pagePixels(page)), aboveTheBand(readPng(frames[afterTick[3]])), 'paused at tick 4');
      await page.tap('[data-action=watchstep]');
      await page.evaluate(() => window.game.settle());
      expectSame(aboveTheBand(await pagePixels(page)), aboveTheBand(readPng(frames[afterTick[4]])), 'stepped to tick 5');
      await page.tap('[data-action=takeover]');
      await page.evaluate(() => window.game.settle());
      if (await page.locator('#transport').isVisible()) throw new Error('the transport stays after the take-over');
      // The player's from here: standing (D was held in the recording, not now), then walking.
      const standing = await pagePixels(page);
      await page.keyboard.down('a');
      await advance(page, 3);
      await page.keyboard.up('a');
      if (differingPixels(await pagePixels(page), standing) === 0) throw new Error('A after the take-over did nothing');

      // Dropped on the picture: watched again from its start.
      const bytes = [...fs.readFileSync(file)];
      await Promise.all([page.waitForNavigation(), page.evaluate((data) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(data)], 'dropped.script', { type: 'text/plain' }));
        document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
      }, bytes)]);
      await waitForStart(page, 'game');
      if (await page.locator('#transport-name').textContent() !== 'Watching dropped.script')
        throw new Error('after the drop the transport says ' + await page.locator('#transport-name').textContent());
      expectSame(await pagePixels(page), readPng(frames[0]), 'the dropped recording at its start');
    } finally {
      await page.context().close();
    }
  },

  // What can't be watched is refused with a word in the panel, and the game goes on: a file that
  // is no script, one too large to open, a recording of the other program, one the reader
  // refuses at a line.
  async recordings_refused(browser, url) {
    const page = await openPage(browser, url, 'game', { manualClock: true });
    try {
      const big = Buffer.alloc(5 * 1024 * 1024, 'tick\n');
      const cases = [
        ['notes.txt', Buffer.from('my notes on the level\n'),
         "notes.txt can't be watched: notes.txt: line 1: too many words: 'my notes on the level'"],
        ['huge.script', big, `huge.script is too large to open here (${big.length} bytes; a recording is at most 4194304).`],
        ['pedrow.script', Buffer.from('# game-pedrow 1.0.0, recorded 2027-01-01 10:00:00\ntick 3\n'),
         "pedrow.script can't be watched: pedrow.script is a recording of 'game-pedrow', not of game-level."],
        ['bad.script', Buffer.from('press D\ntick 3\nhop\n'), "bad.script can't be watched: bad.script: line 3: unknown command 'hop'"],
      ];
      for (const [name, data, said] of cases) {
        const file = path.join(options.work, name);
        fs.writeFileSync(file, data);
        await page.evaluate(() => { document.getElementById('record-said').textContent = ''; });
        await page.setInputFiles('#record-file', file);
        let shown = '';
        for (let i = 0; i < 100 && !shown; ++i) {
          shown = await page.locator('#record-said').textContent();
          if (!shown) await sleep(50);
        }
        if (!shown.startsWith(said)) throw new Error(`${name}: the panel says "${shown}", not "${said}"\n${page.log.join('\n')}`);
      }
      // Still the same page, still playing.
      const before = await pagePixels(page);
      await page.keyboard.down('d');
      await advance(page, 3);
      await page.keyboard.up('d');
      if (differingPixels(await pagePixels(page), before) === 0) throw new Error('the game did not go on after the refusals');
      if (await page.locator('#transport').isVisible()) throw new Error('a refused recording shows the transport');
    } finally {
      await page.context().close();
    }
  },

  // A phone on its side, touched: the buttons walk and climb, two held at once (walking while
  // climbing), a held one repeating as a held key does, and a cancelled touch lets go of its
  // button. The page shows the replay's picture of the same keys after every step, and the
  // replay's trace shows the climb.
  async touch(browser, url) {
    const page = await openPage(browser, url, 'game', { manualClock: true }, PHONE);
    const shot = path.join(options.work, 'touch-phone.png');
    const drive = await touchDriver(page);
    const trace = await playSteps(page, 'game', 'touch', [
      ['tick', 2],
      ['down', 'D', 'D'], ['tick', 7],   // to the crate's wall, held past the first repeat
      ['down', 'E', 'E'], ['tick', 3],   // a second finger climbs, the first still on D
      ['up', 'E'], ['up', 'D'],
      ['down', 'D', 'D'], ['tick', 12],
      ['call', 'a picture of the page', () => page.screenshot({ path: shot })],
      ['tick', 8], ['up', 'D'], ['tick', 6],
      ['down', 'Q', 'Q'], ['tick', 6], ['up', 'Q'], ['tick', 1],
      ['down', 'A', 'A'], ['tick', 2], ['slide', 'A', 'D', 'D'], ['tick', 2], ['up', 'D'],
      // Every finger taken away: a cancelled touch; the page hidden, left or out of focus
      // with the finger still down.
      ['down', 'A', 'A'], ['tick', 2], ['upAll', 'cancel'], ['tick', 2],
      ['down', 'D', 'D'], ['tick', 1], ['upAll', 'hidden'], ['tick', 2], ['call', 'the finger lifted', drive.lift],
      ['down', 'A', 'A'], ['tick', 1], ['upAll', 'pagehide'], ['tick', 2], ['call', 'the finger lifted', drive.lift],
      ['down', 'D', 'D'], ['tick', 1], ['upAll', 'blur'], ['tick', 2], ['call', 'the finger lifted', drive.lift],
      ['down', 'D', 'D'], ['tick', 2], ['up', 'D'], ['tick', 1],   // and the buttons work as before
    ], drive, { repeats: true });
    const start = trace[0], top = Math.min(...trace.map((t) => t.heroY));
    if (!(top < start.heroY - 50)) throw new Error(`the hero never climbed: from heroY ${start.heroY} up to ${top} only`);
    if (!trace.some((t) => t.heroX > start.heroX + 100)) throw new Error('the hero never walked');
    console.log(`touch: the page with its buttons is in ${shot}`);
  },

  // The Practice switch: the program starts with --practice. The rewind touch button held takes
  // the game back to its first picture, the pad's Back button too, and the game plays on from
  // there as a session that never went further; F6 and F7 touch buttons mark and return. Then a
  // key set to tap instead of hold in the panel: one tap holds D, the next lets go, giving the
  // form what holding D would.
  async practice(browser, url) {
    const page = await openPage(browser, url, 'game', { manualClock: true, gamepad: true }, PHONE,
      (context) => context.addInitScript(() => localStorage.setItem('game-level.practice', 'on')));
    if (!(await page.locator('#practice-switch').isChecked())) throw new Error('the Practice switch is not on');
    for (const key of ['Backspace', 'F6', 'F7', 'F4']) {
      if (!(await page.locator(`.touch-button[data-key="${key}"]`).count())) throw new Error(`no touch button for ${key}`);
    }
    const drive = await touchDriver(page);
    const first = await pagePixels(page);
    const settle = () => page.evaluate(() => window.game.settle());
    const walk = async (ticks) => {
      await drive(['down', 'D']);
      await advance(page, ticks);
      await drive(['up', 'D']);
      await settle();
    };
    await walk(12);
    if (differingPixels(await pagePixels(page), first) === 0) throw new Error('walking right changed nothing');
    // Held longer than the ticks played: back to the start, no further.
    await drive(['down', 'Backspace']);
    await advance(page, 20);
    await drive(['up', 'Backspace']);
    await settle();
    expectSame(await pagePixels(page), first, 'the picture after going back to the start');

    // A save point after some walking, more walking, then back to the mark by its button.
    await walk(6);
    await drive(['down', 'F6']); await drive(['up', 'F6']); await settle();
    const marked = await pagePixels(page);
    await walk(8);
    if (differingPixels(await pagePixels(page), marked) === 0) throw new Error('walking on from the mark changed nothing');
    await drive(['down', 'F7']); await drive(['up', 'F7']); await settle();
    expectSame(await pagePixels(page), marked, 'the picture after returning to the save point');

    // The pad's Back button rewinds too, by default.
    await page.evaluate(() => window.game.gamepad.connect());
    await page.evaluate(() => window.game.gamepad.button(8, true));
    await advance(page, 30);
    await page.evaluate(() => window.game.gamepad.button(8, false));
    await settle();
    expectSame(await pagePixels(page), first, 'the picture after going back by the pad');

    // From the start again the game plays as a fresh one: D tapped once with tapping on for
    // walking right holds it, as the replay of D held shows, until the next tap.
    await page.check('#controls tbody tr:nth-child(1) input[type=checkbox]');
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('game-level.controls')).toggles);
    if (!kept || kept.D !== true) throw new Error('tapping for D is not kept: ' + JSON.stringify(kept));
    const tap = async ([what, input]) => {
      if (what !== 'down' && what !== 'up') throw new Error(`tapping cannot ${what}`);
      await page.keyboard.press(input);   // down and up at once: the program holds on
    };
    await playSteps(page, 'game', 'practice-tapped', [
      ['down', 'd', 'D'], ['tick', 9], ['up', 'd'], ['tick', 2],
    ], tap, { repeats: true });
  },

  // Where the picture and the touch buttons go: on the desktop as before, whole steps and no
  // buttons unless the switch asks for them; on a phone the buttons beside the picture lying
  // down and under it standing up, the picture as large as fits, never outside the screen,
  // never under a button; standing up, the page suggests turning the phone. On every screen,
  // of any pixel density, the canvas holds the replay's first picture, whole.
  async touch_layout(browser, url) {
    const first = { game: readPng(replayFrames('game', '', options.assets, 'game')[0]),
                    pedrow: readPng(replayFrames('pedrow', '', options.assets, 'pedrow')[0]) };
    const cases = [
      { what: 'a desktop window', device: { viewport: { width: 1280, height: 800 } },
        buttons: false, canvas: { width: 835, height: 480 }, turn: false },
      { what: 'a high-density desktop screen', device: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2 },
        buttons: false, canvas: { width: 835, height: 480 }, turn: false },
      { what: 'a desktop window with the switch on', device: { viewport: { width: 1280, height: 800 } }, toggle: true,
        buttons: 'beside', turn: false },
      { what: 'a phone lying down', device: PHONE, buttons: 'beside', turn: false },
      { what: 'a phone standing up', device: { ...PHONE, viewport: { width: 390, height: 844 } },
        buttons: 'below', turn: true },
      { what: 'the walking prototype on a phone', device: PHONE, program: 'pedrow', buttons: 'beside', keys: 'ADSW',
        turn: false },
    ];
    for (const c of cases) {
      const page = await openPage(browser, url, c.program || 'game', { manualClock: true }, c.device);
      try {
        if (c.toggle) await page.click('#touch-switch');
        await page.screenshot({ path: path.join(options.work, c.what.replace(/[^A-Za-z0-9]+/g, '_') + '.png') });
        const fail = (why) => { throw new Error(`${c.what}: ${why}`); };
        const view = page.viewportSize();
        const canvas = await page.locator('#canvas').boundingBox();
        const buttons = [];
        for (const button of await page.locator('.touch-button').all())
          if (await button.isVisible()) buttons.push({ key: await button.getAttribute('data-key'), box: await button.boundingBox() });
        if (!c.buttons) {
          if (buttons.length) fail(`${buttons.length} touch buttons show`);
        } else {
          const keys = buttons.map((b) => b.key).sort().join('');
          if (keys !== (c.keys || 'ADEFQSW')) fail(`the touch buttons are ${keys}`);
          for (const { key, box } of buttons) {
            if (box.width < 56 || box.height < 56) fail(`the button ${key} is ${box.width}x${box.height}, too small for a thumb`);
            if (box.x < 0 || box.y < 0 || box.x + box.width > view.width + 0.5) fail(`the button ${key} is off the screen`);
            const apart = box.x >= canvas.x + canvas.width || box.x + box.width <= canvas.x ||
                          box.y >= canvas.y + canvas.height || box.y + box.height <= canvas.y;
            if (!apart) fail(`the button ${key} covers the picture`);
            const placed = c.buttons === 'beside' ? box.x >= canvas.x + canvas.width || box.x + box.width <= canvas.x
                                                  : box.y >= canvas.y + canvas.height;
            if (!placed) fail(`the button ${key} is not ${c.buttons} the picture`);
          }
        }
        if (c.canvas && (canvas.width !== c.canvas.width || canvas.height !== c.canvas.height))
          fail(`the picture shows at ${canvas.width}x${canvas.height}, not ${c.canvas.width}x${c.canvas.height}`);
        if (Math.abs(canvas.width / canvas.height - WIDTH / HEIGHT) > 0.01) fail(`the picture is ${canvas.width}x${canvas.height}`);
        if (c.buttons) {
          if (canvas.x < 0 || canvas.y < 0 || canvas.x + canvas.width > view.width + 0.5 || canvas.y + canvas.height > view.height + 0.5)
            fail(`the picture at ${JSON.stringify(canvas)} leaves the screen of ${view.width}x${view.height}`);
          // As large as fits: as wide as the room between the buttons (or the screen), or as
          // high as the screen, less the page's margins.
          const left = await page.locator('#pad-left').boundingBox(), right = await page.locator('#pad-right').boundingBox();
          const roomW = c.buttons === 'beside' ? right.x - (left.x + left.width) - 16 : view.width - 16;
          if (canvas.width < roomW - 1 && !(c.buttons === 'beside' && canvas.height >= view.height - 16 - 1))
            fail(`the picture at ${canvas.width}x${canvas.height} could be larger (room ${roomW} wide)`);
        }
        if ((await page.locator('#turn').isVisible()) !== c.turn) fail(`the suggestion to turn the phone ${c.turn ? 'is missing' : 'shows'}`);
        expectSame(await pagePixels(page), first[c.program || 'game'], `the picture on ${c.what}`);
      } finally {
        await page.context().close();
      }
    }
  },

  // The controls panel: a key chosen for a game key, by clicking its key and pressing the new
  // one, works at once, and the letter it replaced, which no game key has now, does nothing;
  // a key another game key had is exchanged for the old one; Esc keeps the old key. The choice
  // is kept, read by the program at its start after a reload, and forgotten by the reset. The
  // program reads every file the page writes without a complaint.
  async controls(browser, url) {
    const page = await openPage(browser, url, 'game', { manualClock: true });
    const keyOf = (row) => page.locator(`#controls tbody tr:nth-child(${row}) button.key`);
    const walkRight = keyOf(1), walkLeft = keyOf(2);
    const kept = () => page.evaluate(() => JSON.parse(localStorage.getItem('game-level.controls')));
    const shows = async (expected) => {
      const shown = [await walkRight.textContent(), await walkLeft.textContent()];
      if (shown.join() !== expected.join()) throw new Error(`walking right and left show the keys ${shown}, not ${expected}`);
    };
    const choose = async (button, key) => {
      await button.click();
      await page.keyboard.press(key);
    };
    const drive = keyboardDriver(page);
    await playSteps(page, 'game', 'controls-chosen', [
      ['tick', 1],
      ['call', 'Esc pressed for walking right', async () => {
        await choose(walkRight, 'Escape');
        if (await kept() !== null) throw new Error('Esc kept a choice: ' + JSON.stringify(await kept()));
        await shows(['D', 'A']);
      }],
      ['call', 'the right arrow chosen for walking right', async () => {
        await choose(walkRight, 'ArrowRight');
        if ((await kept()).keys.D !== 'Right') throw new Error('the keys kept: ' + JSON.stringify((await kept()).keys));
        await shows(['→', 'A']);
      }],
      ['down', 'ArrowRight', 'D'], ['tick', 4], ['up', 'ArrowRight'], ['tick', 1],
      ['down', 'd', null], ['tick', 2], ['up', 'd'],
      ['call', 'A chosen for walking right, which walking left had', async () => {
        await choose(walkRight, 'a');
        const { keys } = await kept();
        if (keys.D !== 'A' || keys.A !== 'Right') throw new Error('the keys kept: ' + JSON.stringify(keys));
        await shows(['A', '→']);
      }],
      ['down', 'a', 'D'], ['tick', 2], ['up', 'a'], ['down', 'ArrowRight', 'A'], ['tick', 2], ['up', 'ArrowRight'],
    ], drive);

    await page.reload();
    await waitForStart(page, 'game');
    await shows(['A', '→']);
    await playSteps(page, 'game', 'controls-reloaded', [
      ['down', 'a', 'D'], ['tick', 3], ['up', 'a'], ['tick', 1],
      ['call', 'the default controls', async () => {
        await page.click('#controls-reset');
        if (await kept() !== null) throw new Error('the reset leaves a choice kept: ' + JSON.stringify(await kept()));
        await shows(['D', 'A']);
      }],
      ['down', 'ArrowRight', null], ['tick', 2], ['up', 'ArrowRight'],
      ['down', 'd', 'D'], ['tick', 2], ['up', 'd'], ['tick', 1],
    ], drive);
    const complaints = page.log.filter((line) => /controls/i.test(line));
    if (complaints.length) throw new Error('the program complained of the controls file:\n' + complaints.join('\n'));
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

  // After one visit the page plays without the network: the worker has kept every file, so the
  // reload with the server stopped and the browser offline fetches them all from it, shows the
  // replay's first picture, and D walks as in the replay; for both programs, the prototype's
  // page (?program=pedrow) being the same index.html to the worker.
  async offline(browser) {
    for (const program of ['game', 'pedrow']) {
      const { site, server, url } = await siteCopy(`site-${program}`);
      let page;
      try {
        page = await openPage(browser, url, program, { manualClock: true });
        await waitForWorker(page, workerBuild(site));
        await cutNetwork(page, server);
        await reloadFromWorker(page, program);
        await playSteps(page, program, `offline-${program}`,
          [['tick', 1], ['down', 'd', 'D'], ['tick', 4], ['up', 'd'], ['tick', 1]], keyboardDriver(page));
        if (await page.locator('#error').isVisible())
          throw new Error('offline, the page shows: ' + await page.locator('#error-message').textContent());
      } finally {
        server.kill();
        if (page) await page.context().close();
      }
    }
  },

  // Two copies of the site in two folders of one origin, each a build of its own: visiting
  // one, then the other, leaves both playing offline, each worker keeping its own cache.
  async two_folders(browser) {
    const root = path.join(options.work, 'two-folders');
    fs.rmSync(root, { recursive: true, force: true });
    fs.mkdirSync(root, { recursive: true });
    fs.writeFileSync(path.join(root, 'index.html'), '<!doctype html><title>Two builds of the game</title>\n');
    for (const folder of ['a', 'b']) {
      fs.cpSync(options.site, path.join(root, folder), { recursive: true });
      // Each its own build: a worker of another identity, as another build's would be.
      const worker = path.join(root, folder, 'sw.js');
      rewrite(path.join(root, folder), 'sw.js',
        fs.readFileSync(worker, 'utf8').replace(/^const BUILD = '([0-9a-f]+)';$/m, `const BUILD = '$1${folder === 'a' ? 'a' : 'b'}';`));
    }
    const { server, url } = await startServer(root);
    const context = await browser.newContext();
    await context.addInitScript(installTestHooks, { manualClock: true });
    const pages = {};
    try {
      for (const folder of ['b', 'a']) {
        const page = await context.newPage();
        page.log = [];
        page.responses = [];
        page.on('response', (r) => page.responses.push(r));
        await page.goto(url + folder + '/');
        await waitForStart(page, 'game');
        await waitForWorker(page, workerBuild(path.join(root, folder)));
        pages[folder] = page;
      }
      await cutNetwork(pages.a, server);
      for (const folder of ['b', 'a']) {
        await reloadFromWorker(pages[folder], 'game');
        if (await pages[folder].locator('#error').isVisible())
          throw new Error(`/${folder}/ offline shows: ` + await pages[folder].locator('#error-message').textContent());
      }
    } finally {
      server.kill();
      await context.close();
    }
  },

  // A build served after the first: the open page plays on with its own build, and once the
  // new worker has taken over the next load is the new build, its page and its cache alone.
  // A new worker whose files are not yet all its build's (the server caught while the site is
  // copied) never takes over: the old build stays whole, offline too.
  async update(browser) {
    const updates = [
      { what: 'a new build', pageChanged: true, takesOver: true },
      { what: 'a new worker before its page.js', pageChanged: false, takesOver: false },
    ];
    const marker = "\ndocument.documentElement.dataset.build = 'B';\n";
    const shownBuild = (page) => page.evaluate(() => document.documentElement.dataset.build || 'A');
    for (const [index, u] of updates.entries()) {
      const { site, server, url } = await siteCopy(`site-update-${index}`);
      let page;
      try {
        const fail = (why) => { throw new Error(`${u.what}: ${why}\n${page.log.join('\n')}`); };
        const buildA = workerBuild(site);
        page = await openPage(browser, url, 'game', { manualClock: true });
        await waitForWorker(page, buildA);

        // Build B: page.js with a marker, and its worker naming it under a build of its own.
        const pageA = fs.readFileSync(path.join(site, 'page.js'), 'utf8'), pageB = pageA + marker;
        const buildB = sha256(buildA + marker).slice(0, 16);
        const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
        const workerB = worker.replace(`'${buildA}'`, `'${buildB}'`).replace(sha256(pageA), sha256(pageB));
        if (workerB.includes(buildA) || workerB.includes(sha256(pageA))) fail('the worker of build B still names A');
        if (u.pageChanged) rewrite(site, 'page.js', pageB);
        rewrite(site, 'sw.js', workerB);

        await page.reload();
        await waitForStart(page, 'game');
        if (await shownBuild(page) !== 'A') fail('the page open when build B came is not A');
        await settleWorkers(page);
        if (u.takesOver) await waitForWorker(page, buildB);
        else await waitForWorker(page, buildA);

        const expected = u.takesOver ? 'B' : 'A';
        if (!u.takesOver) await cutNetwork(page, server);
        await reloadFromWorker(page, 'game');
        if (await shownBuild(page) !== expected) fail(`the next load runs build ${await shownBuild(page)}, not ${expected}`);
        await playSteps(page, 'game', `update-${index}`, [['down', 'd', 'D'], ['tick', 3], ['up', 'd']], keyboardDriver(page));
      } finally {
        server.kill();
        if (page) await page.context().close();
      }
    }
  },

  // The browser can install the page as an app: Chromium finds nothing missing, in the manifest
  // or its icons, on 127.0.0.1. The server sends the manifest and the icons with their types,
  // and the icons are the sizes the manifest says. Chromium installs nothing from an incognito
  // window, as the other cases' contexts are: this one has a profile of its own.
  async installable(browser, url) {
    const context = await chromium.launchPersistentContext(path.join(options.work, 'profile'), LAUNCH);
    try {
      const page = await context.newPage();
      await page.goto(url);
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      if (installabilityErrors.length) throw new Error('not installable: ' + JSON.stringify(installabilityErrors));
      const { url: manifestUrl, errors } = await cdp.send('Page.getAppManifest');
      if (!manifestUrl.endsWith('/manifest.webmanifest') || errors.length)
        throw new Error(`the manifest ${manifestUrl}: ${JSON.stringify(errors)}`);
    } finally {
      await context.close();
    }
    const manifest = JSON.parse(fs.readFileSync(path.join(options.site, 'manifest.webmanifest'), 'utf8'));
    const types = [['manifest.webmanifest', 'application/manifest+json'], ['sw.js', 'text/javascript']];
    for (const icon of manifest.icons) {
      types.push([icon.src, 'image/png']);
      const png = readPng(path.join(options.site, icon.src));
      if (`${png.width}x${png.height}` !== icon.sizes) throw new Error(`${icon.src} is ${png.width}x${png.height}, not ${icon.sizes}`);
    }
    for (const [file, type] of types) {
      const response = await fetch(url + file);
      if (!response.ok || !response.headers.get('content-type').startsWith(type))
        throw new Error(`${file} comes as ${response.status} ${response.headers.get('content-type')}, not ${type}`);
    }
  },
};

// What the page fetched to start `program`: every file of the site it needs, each as its brotli
// copy (Chromium accepts brotli from 127.0.0.1), with the file's own type, decoding to the file
// in the site folder, fewer bytes on the wire than the file. Prints the bytes fetched.
async function expectCompressed(page, url, program) {
  const needed = ['index.html', 'page.css', 'page.js', 'assets.data', `${program}.js`, `${program}.wasm`];
  const types = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream' };
  const fetched = new Set();
  let sent = 0, plain = 0;
  for (const response of page.responses) {
    if (!response.url().startsWith(url)) continue;
    const name = new URL(response.url()).pathname.slice(1) || 'index.html';
    const file = fs.readFileSync(path.join(options.site, name));
    const headers = response.headers(), asked = await response.request().allHeaders();
    const fail = (why) => { throw new Error(`${name}: ${why} (Accept-Encoding: ${asked['accept-encoding']})`); };
    if (headers['content-encoding'] !== 'br') fail(`came with Content-Encoding ${headers['content-encoding']}`);
    if (!(headers['content-type'] || '').startsWith(types[path.extname(name)])) fail(`came as ${headers['content-type']}`);
    if (!(await response.body()).equals(file)) fail('decodes to other bytes than the file');
    const { responseBodySize } = await response.request().sizes();
    if (!(responseBodySize > 0 && responseBodySize < file.length)) fail(`${responseBodySize} bytes fetched for ${file.length}`);
    fetched.add(name);
    sent += responseBodySize;
    plain += file.length;
  }
  const missing = needed.filter((name) => !fetched.has(name));
  if (missing.length) throw new Error(`the page never fetched ${missing.join(', ')}`);
  console.log(`${program}: ${sent} bytes fetched for ${plain} bytes of files (${[...fetched].join(', ')})`);
}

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
  await expectCompressed(page, url, program);
}

async function main() {
  const test = cases[options.case];
  if (!test) throw new Error(`no case ${options.case}; cases: ${Object.keys(cases).join(', ')}`);
  const { server, url } = await startServer(options.site);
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
