// bench/page_figures.js: the game's page in headless Chromium, each figure beside a bare SDL page
// built the same way (bench/bare_page.cpp): time from navigation to the first picture on the
// canvas, locally and on a throttled mobile connection, the bytes each page transfers (each file
// as sent and as built), and the page's CPU standing still and walking against the bare page's
// idle CPU.
// Usage: node bench/page_figures.js --site DIR --bare DIR [--runs N] [--throttled-runs N]
//          [--seconds S] [--new-browser] [--game-replay EXE --assets DIR]
// With the desktop's replay tool and the assets, the game's first picture is checked against the
// replay's first frame. Needs playwright-core (and pngjs for the check) on NODE_PATH, as the
// browser tests do, and Chromium (CHROMIUM, or /usr/bin/chromium). Run by bench/run; how to read
// the figures: bench/RESULTS.md.
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch {
  console.error('page_figures.js: no playwright-core: set NODE_PATH to a build folder\'s web-npm/node_modules ' +
                '(tools/setup.sh install_web_modules puts it there; bench/run does both)');
  process.exit(2);
}

const ROOT = path.join(__dirname, '..');
const { startServer } = require(path.join(ROOT, 'web', 'test', 'start_server'));
const VIEWPORT = { width: 1280, height: 800 };
const WIDTH = 835, HEIGHT = 480;  // the game's picture: both pages open their canvas at this size
// A typical mobile connection, as Chromium's network emulation takes it (bytes per second).
const MOBILE = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const PICTURE_TIMEOUT_MS = 180000;

function parseArgs(argv) {
  const options = { runs: 11, seconds: 10, 'new-browser': false };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (name === 'new-browser') options[name] = true;
    else if (['site', 'bare', 'runs', 'throttled-runs', 'seconds', 'game-replay', 'assets'].includes(name) && i + 1 < argv.length) options[name] = argv[++i];
    else usage(`unknown argument ${argv[i]}`);
  }
  for (const key of ['site', 'bare']) {
    if (!options[key]) usage(`missing --${key}`);
    options[key] = path.resolve(options[key]);
    if (!fs.existsSync(path.join(options[key], 'index.html'))) usage(`no index.html in ${options[key]}`);
  }
  if (!options['game-replay'] !== !options.assets) usage('--game-replay and --assets go together');
  options['throttled-runs'] ??= options.runs;
  for (const key of ['runs', 'throttled-runs', 'seconds']) {
    options[key] = Number(options[key]);
    if (!Number.isInteger(options[key]) || options[key] < 1) usage(`--${key} takes a whole number from 1`);
  }
  return options;
}

function usage(why) {
  console.error(`page_figures.js: ${why}\n` +
                'usage: node bench/page_figures.js --site DIR --bare DIR [--runs N] [--throttled-runs N] [--seconds S] [--new-browser]\n' +
                '         [--game-replay EXE --assets DIR]');
  process.exit(2);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms / 1000} s`)), ms); });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// ---- the first picture, seen from inside the page

// Runs in the page before any of its scripts (the driver sends it as text). The programs draw
// on #canvas with the 2D context's putImageData (SDL's window surface, copied in whole on every
// present), so the first such call on it is the moment the first picture reaches the canvas:
// wrapping the two ways of drawing a picture on a 2D canvas notes it at no cost to the page and
// needs no reading of pixels before then. The picture is on screen in the next frame the
// browser renders: the first requestAnimationFrame callback after the call runs just before
// that frame is painted, and its performance.now() (milliseconds since the navigation started)
// is the figure. Only then is the canvas read, once: a fingerprint of its pixels shows whether
// every run's first picture was the same one, and that it was not blank.
function watchFirstPicture() {
  let context = null;
  const probe = { drawn: null };
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ['putImageData', 'drawImage']) {
    const original = proto[name];
    proto[name] = function (...args) {
      if (context === null && this.canvas && this.canvas.id === 'canvas') {
        probe.drawn = performance.now();
        context = this;
      }
      return original.apply(this, args);
    };
  }
  probe.done = new Promise((resolve) => {
    const frame = () => {
      if (context === null) {
        requestAnimationFrame(frame);
        return;
      }
      const shown = performance.now();
      const { width, height } = context.canvas;
      const pixels = new Uint32Array(context.getImageData(0, 0, width, height).data.buffer);
      let hash = 0x811c9dc5, opaque = 0;
      for (const p of pixels) {
        hash = Math.imul(hash ^ p, 0x01000193) >>> 0;
        if (p >>> 24) ++opaque;
      }
      resolve({ drawn: probe.drawn, shown, width, height, opaque, fingerprint: hash.toString(16).padStart(8, '0') });
    };
    requestAnimationFrame(frame);
  });
  window.pageFigures = probe;
}

// The same fingerprint of a picture given as RGBA bytes, opaque as SDL makes the canvas.
function fingerprint(rgba) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < rgba.length; i += 4) hash = Math.imul(hash ^ ((rgba.readUInt32LE(i) | 0xff000000) >>> 0), 0x01000193) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

// What each page's first picture should be: the game's first frame as the desktop's replay
// draws it (when given the tool), and the bare page's one colour.
function expectedPictures(options) {
  const bare = Buffer.alloc(WIDTH * HEIGHT * 4);
  for (let i = 0; i < bare.length; i += 4) bare.writeUInt32LE(0xfff0f0f0, i);
  const expected = { bare: fingerprint(bare) };
  if (options['game-replay']) {
    const { PNG } = require('pngjs');
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'page-figures-'));
    try {
      fs.writeFileSync(path.join(work, 'empty.script'), '');
      const run = spawnSync(path.resolve(options['game-replay']), [path.join(work, 'empty.script'), '--shot', path.join(work, 'first.png')],
                            { cwd: path.resolve(options.assets), encoding: 'utf8' });
      if (run.status !== 0) throw new Error(`the replay of the first frame failed: ${run.stderr}`);
      expected.game = fingerprint(PNG.sync.read(fs.readFileSync(path.join(work, 'first.png'))).data);
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  }
  return expected;
}

// ---- the browser and the pages

// As the browser tests launch it (web/test/page_test.js).
function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// Opens `url` in a new browser context (a fresh profile: empty caches, no compiled code kept),
// throttled to MOBILE if asked, counts what it transfers from Chromium's network events, and
// waits for its first picture.
async function openPage(browser, url, { throttled = false } = {}) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    await context.addInitScript(watchFirstPicture);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const requests = new Map();  // request id -> URL, while it loads
    const traffic = { bytes: 0, files: new Map(), failed: [], pending: () => requests.size };
    cdp.on('Network.requestWillBeSent', (e) => { if (/^https?:/.test(e.request.url)) requests.set(e.requestId, e.request.url); });
    cdp.on('Network.loadingFinished', (e) => {
      const file = requests.get(e.requestId);
      if (file === undefined) return;
      requests.delete(e.requestId);
      const name = new URL(file).pathname.replace(/^\//, '') || 'index.html';
      traffic.bytes += e.encodedDataLength;
      traffic.files.set(name, (traffic.files.get(name) || 0) + e.encodedDataLength);
    });
    cdp.on('Network.loadingFailed', (e) => {
      const file = requests.get(e.requestId);
      requests.delete(e.requestId);
      if (file !== undefined) traffic.failed.push(`${file}: ${e.errorText}`);
    });
    await cdp.send('Network.enable');
    if (throttled) await cdp.send('Network.emulateNetworkConditions', MOBILE);
    const log = [];
    page.on('console', (m) => log.push(`console.${m.type()}: ${m.text()}`));
    // A page that cannot start ends the wait: an error thrown, or a file it asks for missing.
    const crashed = new Promise((_, reject) => {
      page.on('pageerror', (e) => reject(new Error(`page error: ${e.message}`)));
      cdp.on('Network.responseReceived', (e) => {
        if (e.response.status >= 400) reject(new Error(`${e.response.url}: HTTP ${e.response.status}`));
      });
    });
    crashed.catch(() => {});
    await page.goto(url, { waitUntil: 'commit' });
    let picture;
    try {
      picture = await withTimeout(Promise.race([page.evaluate(() => window.pageFigures.done), crashed]),
                                  PICTURE_TIMEOUT_MS, `the first picture of ${url}`);
    } catch (error) {
      error.message += `\n${log.join('\n')}${traffic.failed.length ? '\nfailed: ' + traffic.failed.join('\n') : ''}`;
      throw error;
    }
    if (picture.opaque === 0) throw new Error(`${url}: the first picture drawn on the canvas is blank`);
    return { context, page, cdp, traffic, picture };
  } catch (error) {
    await context.close();
    throw error;
  }
}

// One timed load: the first picture, then, once nothing is loading, the bytes and the time the
// last byte came in (from the page's resource timing).
async function loadOnce(browser, url, throttled) {
  const { context, page, traffic, picture } = await openPage(browser, url, { throttled });
  try {
    for (let waited = 0; traffic.pending() > 0 && waited < 60000; waited += 50) await sleep(50);
    await sleep(200);
    if (traffic.failed.length) throw new Error(`${url}: requests failed:\n${traffic.failed.join('\n')}`);
    const lastByte = await page.evaluate(() => Math.max(
      ...performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource')).map((e) => e.responseEnd)));
    return { ...picture, lastByte, bytes: traffic.bytes, files: traffic.files };
  } finally {
    await context.close();
  }
}

// ---- CPU

// Chromium's own account of the page's renderer main thread (Performance.getMetrics), and the
// CPU time of every process of the browser, from /proc, for the work done off that thread
// (compositing, rasterising, the network).
async function cpuSample(cdp, exclude) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const value = (name) => metrics.find((m) => m.name === name).value;
  return { at: value('Timestamp'), task: value('TaskDuration'), script: value('ScriptDuration'),
           browserNs: browserCpuNs(exclude), wallNs: process.hrtime.bigint() };
}

function cpuPercent(before, after) {
  const seconds = after.at - before.at;
  return {
    task: (after.task - before.task) * 100 / seconds,
    script: (after.script - before.script) * 100 / seconds,
    browser: Number(after.browserNs - before.browserNs) * 100 / Number(after.wallNs - before.wallNs),
  };
}

// Nanoseconds on a CPU, all threads, of every process descended from this one but those in
// `exclude` (the servers): the browser and its children.
function browserCpuNs(exclude) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // Gone since the folder was listed.
    }
  }
  let total = 0n;
  const stack = [...(children.get(process.pid) || [])];
  while (stack.length) {
    const pid = stack.pop();
    if (exclude.includes(pid)) continue;
    stack.push(...(children.get(pid) || []));
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        total += BigInt(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      }
    } catch {
      // Ended meanwhile: its time is lost to both samples alike.
    }
  }
  return total;
}

// A fingerprint of what the canvas shows now, read through the program's own 2D context.
function canvasFingerprint(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const pixels = new Uint32Array(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.buffer);
    let hash = 0x811c9dc5;
    for (const p of pixels) hash = Math.imul(hash ^ p, 0x01000193) >>> 0;
    return hash;
  });
}

// The page's CPU over `seconds` standing still, and, if `walk`, over as long again walking: D and
// A held in turn for 1.5 s each (as the desktop figures do), so the hero keeps moving and turns
// at walls instead of standing against one.
async function measureCpu(browser, url, seconds, walk, exclude) {
  const { context, page, cdp } = await openPage(browser, url);
  try {
    await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
    await sleep(2000);
    const start = await cpuSample(cdp, exclude);
    await sleep(seconds * 1000);
    const standing = cpuPercent(start, await cpuSample(cdp, exclude));
    if (!walk) return { standing };
    const still = await canvasFingerprint(page);
    let walking = true;
    const keys = (async () => {
      for (let i = 0; walking; ++i) {
        const key = i % 2 ? 'a' : 'd';
        await page.keyboard.down(key);
        for (let t = 0; t < 1500 && walking; t += 50) await sleep(50);
        await page.keyboard.up(key);
      }
    })();
    await sleep(1000);
    // Before the measured time: D held for a second must have moved the hero.
    if ((await canvasFingerprint(page)) === still) {
      walking = false;
      await keys;
      throw new Error(`${url}: the picture did not change while D was held`);
    }
    const before = await cpuSample(cdp, exclude);
    await sleep(seconds * 1000);
    const after = await cpuSample(cdp, exclude);
    walking = false;
    await keys;
    return { standing, walking: cpuPercent(before, after) };
  } finally {
    await context.close();
  }
}

// ---- figures

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}
const ms = (x) => x.toFixed(1);
const pct = (x) => x.toFixed(2);
const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) : '-');
const spread = (values, format) => `${format(Math.min(...values))}-${format(Math.max(...values))}`;

// Game and bare page in turn, `runs` times each, the order swapped every run so that neither
// always follows the other.
async function timeLoads(withBrowser, urls, runs, throttled) {
  const results = { game: [], bare: [] };
  for (let i = 0; i < runs; ++i) {
    for (const which of i % 2 ? ['game', 'bare'] : ['bare', 'game']) {
      results[which].push(await withBrowser((browser) => loadOnce(browser, urls[which], throttled)));
    }
  }
  return results;
}

function printLoads(title, results, expected) {
  const rows = [];
  const row = (figure, game, bare, r) => rows.push([figure, game, bare, r]);
  const pick = (which, key) => results[which].map((r) => r[key]);
  const figure = (label, key) => {
    const g = median(pick('game', key)), b = median(pick('bare', key));
    row(label, `${ms(g)} (${spread(pick('game', key), ms)})`, `${ms(b)} (${spread(pick('bare', key), ms)})`, ratio(g, b));
  };
  figure('first picture on screen, ms', 'shown');
  figure('  program drew it, ms', 'drawn');
  figure('  last byte in, ms', 'lastByte');
  const gBytes = median(pick('game', 'bytes')), bBytes = median(pick('bare', 'bytes'));
  row('bytes transferred', String(gBytes), String(bBytes), ratio(gBytes, bBytes));
  console.log(`\n${title}`);
  table(['figure (median, min-max)', 'game page', 'bare page', 'ratio'], rows);
  for (const which of ['game', 'bare']) {
    const prints = new Set(pick(which, 'fingerprint'));
    const { width, height } = results[which][0];
    const matches = pick(which, 'fingerprint').filter((f) => f === expected[which]).length;
    const check = expected[which] === undefined ? 'not checked' : `the expected one in ${matches} of ${results[which].length} runs`;
    console.log(`${which}: first picture ${width}x${height}, ${prints.size === 1 ? 'the same in every run' : `${prints.size} different ones over the runs`} ` +
                `(${[...prints].join(' ')}), ${check}; samples, ms: ${pick(which, 'shown').map(ms).join(' ')}`);
  }
}

// Each file as sent, and in brackets as built, uncompressed (the size the wasm is held to).
function printBytes(results, dirs) {
  console.log('\nBytes transferred by file (Chromium\'s encodedDataLength: headers and body as sent; as built in brackets)');
  for (const which of ['game', 'bare']) {
    const files = results[which][0].files;
    const built = (f) => {
      const file = path.join(dirs[which], f);
      return fs.existsSync(file) ? ` (${fs.statSync(file).size})` : '';
    };
    console.log(`${which}: ` + [...files].sort((a, b) => b[1] - a[1]).map(([f, n]) => `${f} ${n}${built(f)}`).join(', '));
  }
}

function table(head, rows) {
  const widths = head.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
  const line = (cells) => cells.map((c, i) => (i ? c.padStart(widths[i]) : c.padEnd(widths[i]))).join('  ');
  console.log(line(head));
  for (const r of rows) console.log(line(r));
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const expected = expectedPictures(options);
  const servers = [await startServer(options.site), await startServer(options.bare)];
  const urls = { game: servers[0].url, bare: servers[1].url };
  const exclude = servers.map((s) => s.server.pid);
  // One browser for every load, each in a fresh context; or, with --new-browser, a browser of
  // its own for each load.
  let shared = null;
  const withBrowser = async (use) => {
    const browser = options['new-browser'] ? await launch() : (shared ??= await launch());
    try {
      return await use(browser);
    } finally {
      if (options['new-browser']) await browser.close();
    }
  };
  try {
    const version = await withBrowser((browser) => browser.version());
    console.log(`Page figures: Chromium ${version} headless, ${options['new-browser'] ? 'a new browser' : 'a new context'} ` +
                `for every load, ${VIEWPORT.width}x${VIEWPORT.height}; served by web/serve.js from\n  game: ${options.site}\n  bare: ${options.bare}`);
    // Unmeasured: the browser's own first start of a renderer and its network service.
    await timeLoads(withBrowser, urls, 1, false);

    const local = await timeLoads(withBrowser, urls, options.runs, false);
    printLoads(`Loaded from 127.0.0.1 unthrottled (${options.runs} runs each, alternating)`, local, expected);
    const mobile = await timeLoads(withBrowser, urls, options['throttled-runs'], true);
    printLoads(`Throttled to ${MOBILE.downloadThroughput * 8 / 1e6} Mbit/s down, ${MOBILE.uploadThroughput * 8 / 1e3} kbit/s up, ` +
               `${MOBILE.latency} ms latency (${options['throttled-runs']} runs each, alternating)`, mobile, expected);
    printBytes(local, { game: options.site, bare: options.bare });

    const { bareCpu, gameCpu } = await withBrowser(async (browser) => ({
      bareCpu: await measureCpu(browser, urls.bare, options.seconds, false, exclude),
      gameCpu: await measureCpu(browser, urls.game, options.seconds, true, exclude),
    }));
    console.log(`\nCPU, % of one core over ${options.seconds} s (Performance.getMetrics deltas; all Chromium processes from /proc)`);
    const cpuRow = (label, c) => [label, pct(c.task), pct(c.script), pct(c.browser)];
    table(['page', 'TaskDuration', 'ScriptDuration', 'all processes'], [
      cpuRow('game standing', gameCpu.standing),
      cpuRow('game walking (D, A in turn)', gameCpu.walking),
      cpuRow('bare page idle', bareCpu.standing),
    ]);
  } finally {
    if (shared) await shared.close();
    for (const s of servers) s.server.kill();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
