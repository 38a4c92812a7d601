// bench/web_figures.js: the web build's figures: the size of each program's script and wasm
// (plain, gzip -9, brotli), the time the page takes to start the game, and the main thread's
// script time per tick of a walk and per second of standing, in headless Chromium.
// Usage: NODE_PATH=BUILD/web-npm/node_modules node bench/web_figures.js --site DIR
//          [--starts N] [--rounds N] [--ticks N] [--label TEXT] [--json FILE]
// CHROMIUM names the browser (/usr/bin/chromium by default). Results and how to read them:
// bench/RESULTS.md.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');
const { installTestHooks } = require('../web/test/page_hooks');
const { startServer } = require('../web/test/start_server');

const TICK_MS = 100;
const ROOT = path.join(__dirname, '..');

function parseArgs(argv) {
  const options = { starts: 7, rounds: 7, ticks: 40, label: '' };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in options) && key !== 'site' && key !== 'json') throw new Error(`unknown option ${argv[i]}`);
    options[key] = typeof options[key] === 'number' ? Number(argv[i + 1]) : argv[i + 1];
  }
  if (!options.site) throw new Error('usage: node bench/web_figures.js --site DIR [--starts N] [--rounds N] [--ticks N]');
  options.site = path.resolve(options.site);
  return options;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Each file as served plain and as the two compressions a server would keep beside it.
function sizes(site) {
  const result = {};
  for (const name of ['game.wasm', 'game.js', 'pedrow.wasm', 'pedrow.js']) {
    const data = fs.readFileSync(path.join(site, name));
    result[name] = {
      plain: data.length,
      gzip: zlib.gzipSync(data, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(data, { params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } }).length,
    };
  }
  return result;
}

// Notes the moment the page marks the program running (page.js adds the class once its window is open),
// in the page's own time from the start of the navigation.
function noteRunning() {
  const now = performance.now.bind(performance);
  new MutationObserver(() => {
    if (window.runningAt === undefined && document.body && document.body.classList.contains('running'))
      window.runningAt = now();
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['class'] });
}

async function openPage(browser, url, hooks) {
  // A new context each time: its own cache, as on a first visit.
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(noteRunning);
  await context.addInitScript(installTestHooks, hooks);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.game !== undefined);
  await page.evaluate(() => window.game.started);
  if (errors.length) throw new Error('the page failed: ' + errors.join('\n'));
  return page;
}

// From the request of the page to the program's loop running, on the running clock.
async function startTimes(browser, url, count) {
  const times = [];
  for (let i = 0; i < count; ++i) {
    const page = await openPage(browser, url, {});
    times.push(await page.evaluate(() => window.runningAt));
    await page.context().close();
  }
  return times;
}

// Main-thread script time (JavaScript and wasm) the page has used so far, in milliseconds.
async function scriptMs(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ScriptDuration').value * 1000;
}

// On the stopped clock: each round walks right then left, `ticks` ticks in all, moving the
// clock a tick at a time with a wait after each; then the same number of waits without moving
// the clock, which costs the loop's idle passes alone. A tick's cost is the difference, per
// tick. The idle figure is per second of waiting.
async function tickTimes(browser, url, rounds, ticks) {
  const page = await openPage(browser, url, { manualClock: true });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const perTick = [], idlePerSecond = [];
  const waits = async (ms, n) => {
    const before = await scriptMs(cdp);
    const start = Date.now();
    await page.evaluate(([step, count]) => window.game.advance(step, count), [ms, n]);
    return { script: (await scriptMs(cdp)) - before, wall: Date.now() - start };
  };
  for (let round = 0; round < rounds; ++round) {
    let walk = 0;
    for (const key of ['d', 'a']) {
      await page.keyboard.down(key);
      walk += (await waits(TICK_MS, ticks / 2)).script;
      await page.keyboard.up(key);
    }
    const idle = await waits(0, ticks);
    perTick.push((walk - idle.script) / ticks);
    idlePerSecond.push(idle.script / (idle.wall / 1000));
  }
  await page.context().close();
  return { perTick, idlePerSecond };
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const result = { label: options.label, sizes: sizes(options.site) };
  const { server, url } = await startServer(options.site);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    result.start = await startTimes(browser, url, options.starts);
    Object.assign(result, await tickTimes(browser, url, options.rounds, options.ticks));
  } finally {
    await browser.close();
    server.kill();
  }
  const kb = (n) => (n / 1024).toFixed(1);
  console.log(options.label || options.site);
  for (const [name, s] of Object.entries(result.sizes))
    console.log(`  ${name.padEnd(12)} ${String(s.plain).padStart(8)} B  gzip ${kb(s.gzip)} KiB  brotli ${kb(s.brotli)} KiB`);
  console.log(`  start (median of ${result.start.length}): ${median(result.start).toFixed(0)} ms  ` +
              `[${result.start.map((t) => t.toFixed(0)).join(' ')}]`);
  console.log(`  script per tick (median of ${result.perTick.length}): ${median(result.perTick).toFixed(3)} ms  ` +
              `[${result.perTick.map((t) => t.toFixed(3)).join(' ')}]`);
  console.log(`  script per second standing: ${median(result.idlePerSecond).toFixed(1)} ms`);
  if (options.json) fs.writeFileSync(options.json, JSON.stringify(result, null, 1) + '\n');
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
