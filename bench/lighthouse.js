// bench/lighthouse.js: Lighthouse's scores and figures for the built site, both programs'
// pages, as a phone (its default: a slow phone on a slow network, simulated) and as a desktop.
// Usage: node bench/lighthouse.js --site DIR [--bare DIR] [--runs N] [--out DIR]
// With --bare, the bare SDL page of bench/page_figures.js is measured beside them in the same run.
// Needs the page's npm packages (web/package.json) on NODE_PATH, as bench/lighthouse.sh sets it,
// and Chromium (CHROMIUM, or /usr/bin/chromium). Each figure is the median of N runs (3 by
// default).
'use strict';

const path = require('path');
const fs = require('fs');
const { pathToFileURL } = require('url');
const { startServer } = require('../web/test/start_server.js');

// Lighthouse and its Chrome launcher are ES modules, which import() looks for beside this file
// alone: each is found through NODE_PATH by its package.json, then imported by its path.
function importPackage(name, file) {
  const manifest = require.resolve(`${name}/package.json`);
  return import(pathToFileURL(path.join(path.dirname(manifest), file ?? require(manifest).main)).href);
}

function parseArgs(argv) {
  const options = { runs: 3, out: null };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--site') options.site = argv[++i];
    else if (argv[i] === '--bare') options.bare = argv[++i];
    else if (argv[i] === '--runs') options.runs = Number(argv[++i]);
    else if (argv[i] === '--out') options.out = argv[++i];
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!options.site || !(options.runs >= 1)) throw new Error('usage: lighthouse.js --site DIR [--bare DIR] [--runs N] [--out DIR]');
  return options;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const { default: lighthouse } = await importPackage('lighthouse');
  const chromeLauncher = await importPackage('chrome-launcher');
  const { default: desktopConfig } = await importPackage('lighthouse', 'core/config/desktop-config.js');
  const { server, url } = await startServer(path.resolve(options.site));
  const bare = options.bare ? await startServer(path.resolve(options.bare)) : null;
  const pages = [['game', url], ['pedrow', url + '?program=pedrow'], ...(bare ? [['bare', bare.url]] : [])];
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM || '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu'],
  });
  const rows = [];
  try {
    for (const [program, address] of pages) {
      for (const [preset, config] of [['phone', undefined], ['desktop', desktopConfig]]) {
        const runs = [];
        for (let i = 0; i < options.runs; ++i) {
          const result = await lighthouse(address, { port: chrome.port, output: 'json', logLevel: 'error' }, config);
          const lhr = result.lhr;
          if (options.out) {
            fs.mkdirSync(options.out, { recursive: true });
            fs.writeFileSync(path.join(options.out, `${program}-${preset}-${i + 1}.json`), result.report);
          }
          const failing = [];
          for (const category of ['accessibility', 'best-practices', 'seo']) {
            for (const ref of lhr.categories[category].auditRefs) {
              const audit = lhr.audits[ref.id];
              if (ref.weight > 0 && audit.score !== null && audit.score < 1) failing.push(ref.id);
            }
          }
          runs.push({
            performance: lhr.categories.performance.score,
            accessibility: lhr.categories.accessibility.score,
            bestPractices: lhr.categories['best-practices'].score,
            seo: lhr.categories.seo.score,
            cls: lhr.audits['cumulative-layout-shift'].numericValue,
            tbt: lhr.audits['total-blocking-time'].numericValue,
            tti: lhr.audits.interactive.numericValue,
            fcp: lhr.audits['first-contentful-paint'].numericValue,
            lcp: lhr.audits['largest-contentful-paint'].numericValue,
            failing,
          });
        }
        const m = (key) => median(runs.map((r) => r[key]));
        rows.push({
          page: program, preset,
          performance: m('performance'), accessibility: m('accessibility'), bestPractices: m('bestPractices'), seo: m('seo'),
          cls: m('cls').toFixed(3), tbt: Math.round(m('tbt')), tti: Math.round(m('tti')),
          fcp: Math.round(m('fcp')), lcp: Math.round(m('lcp')),
          failing: [...new Set(runs.flatMap((r) => r.failing))].join(' ') || '-',
        });
      }
    }
  } finally {
    await chrome.kill();
    server.kill();
    if (bare) bare.server.kill();
  }
  console.log(`Lighthouse ${require('lighthouse/package.json').version}, median of ${options.runs} runs`);
  console.log('| page | preset | performance | accessibility | best practices | SEO | CLS | TBT ms | TTI ms | FCP ms | LCP ms | failing audits |');
  console.log('|---|---|---|---|---|---|---|---|---|---|---|---|');
  for (const r of rows) {
    console.log(`| ${r.page} | ${r.preset} | ${r.performance} | ${r.accessibility} | ${r.bestPractices} | ${r.seo} | ` +
                `${r.cls} | ${r.tbt} | ${r.tti} | ${r.fcp} | ${r.lcp} | ${r.failing} |`);
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
