// sw.js: the page's service worker: keeps every file of the site in the browser, one build to a
// cache, so that the page loads and plays without the network after one visit.
'use strict';

// Written by the build (web/wasm/site_worker.cmake): the build's identity, and the SHA-256 of
// each file of the site the worker keeps, by its name in the site's folder.
const BUILD = '@SITE_BUILD@';
const FILES = /*@SITE_FILES@*/{};

// The site's folder: the worker lies in it, and so does every file it keeps. Its caches are
// named after it too: other builds of the site may lie in other folders of the same origin,
// each with a worker of its own, and their caches are theirs.
const SITE = new URL('./', self.location.href).href;
const PREFIX = 'game-site-';
const CACHE = `${PREFIX}${BUILD}@${SITE}`;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Every file fetched afresh (past the browser's HTTP cache) and checked against this build's
// hash before any is kept: a server caught between two builds, or a copy of the site half
// replaced, fails the install, and the worker already in place goes on with its own build whole.
// Each is kept with its type alone: the body as it decoded, whatever coding the server chose.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const files = await Promise.all(Object.entries(FILES).map(async ([name, sum]) => {
        const response = await fetch(new Request(SITE + name, { cache: 'reload' }));
        if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
        const body = await response.arrayBuffer();
        if (await sha256(body) !== sum) throw new Error(`${name} is not the file of build ${BUILD}`);
        const type = response.headers.get('Content-Type') || 'application/octet-stream';
        return [name, new Response(body, { headers: { 'Content-Type': type } })];
      }));
      const cache = await caches.open(CACHE);
      await Promise.all(files.map(([name, response]) => cache.put(SITE + name, response)));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

// How a new build takes over. A worker that took over at once (skipWaiting on install) would
// answer a page still loading the old build's files with the new build's: the old page.js with
// the new wasm. So a new worker waits until a page tells it to take over, which the page does
// once its own program runs and it fetches nothing more (page.js); that page plays on with what
// it has, and the next load, a reload too, is the new build's. Reloading the page on the
// change of worker would have cut the player's game short instead.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// Whether the cache `name` is an older build's of this folder: named after it, or, as the
// first builds named theirs, without a folder and holding this folder's files.
async function oursAndOld(name) {
  if (!name.startsWith(PREFIX) || name === CACHE) return false;
  if (name.includes('@')) return name.endsWith('@' + SITE);
  const kept = await (await caches.open(name)).keys();
  return kept.length > 0 && kept.every((request) => request.url.startsWith(SITE) &&
    !request.url.slice(SITE.length).includes('/'));
}

// This folder's other builds' caches go, never another folder's; the page of the first visit,
// loaded from the network, is taken under this worker at once (clients.claim), so that it
// plays on offline too.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (await oursAndOld(name)) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The site's files from this build's cache, by path alone: `?program=pedrow` is the same
// index.html. Anything else goes to the network as if there were no worker.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SITE)) return;
  const url = new URL(request.url);
  const name = url.pathname.slice(new URL(SITE).pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Missing only if the browser dropped the cache to make room: then from the network.
    return (await cache.match(SITE + name)) || fetch(request);
  })());
});
