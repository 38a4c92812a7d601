// web/test/serve_test.js: the local web server against hostile requests and arguments: every
// failure is a response and the server goes on; nothing outside its folder is served, links
// included; a port in use or an empty port is one line. And its compressed copies: the one the
// request's Accept-Encoding prefers, with the file's own type and length, decoding to the file.
// And downloads dropped after the headers, which must not keep their files open, and a file that
// grows while it is sent, which must send no more than it announced.
// Needs only node.
// Usage: node web/test/serve_test.js
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const SERVE = path.join(__dirname, '..', 'serve.js');

// Starts serve.js; with `openFiles`, the server may have no more files open than that (through
// the shell's ulimit).
function start(args, openFiles) {
  const command = openFiles ? ['sh', ['-c', `ulimit -n ${openFiles} && exec "$0" "$@"`, process.execPath, SERVE, ...args]]
    : [process.execPath, [SERVE, ...args]];
  const child = childProcess.spawn(...command, { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const ready = new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const m = /at http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve(Number(m[1]));
    });
    child.on('exit', (code) => reject(new Error(`serve.js ended with ${code}: ${err}`)));
  });
  return { child, ready, err: () => err };
}

function run(args) {
  return childProcess.spawnSync(process.execPath, [SERVE, ...args], { encoding: 'utf8', timeout: 20000 });
}

// A GET of the raw path (not normalized by a URL parser), giving [status, body].
function get(port, rawPath) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: rawPath, method: 'GET' }, (response) => {
      let body = '';
      response.on('data', (d) => { body += d; });
      response.on('end', () => resolve([response.statusCode, body]));
    });
    request.on('error', reject);
    request.end();
  });
}

// A request of the raw path with `headers`, giving { status, headers, body } (the body as bytes,
// as sent: not decoded).
function fetch(port, rawPath, method, headers) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: rawPath, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (d) => chunks.push(d));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
}

// A GET of `rawPath` whose connection is closed as soon as the headers come, as a browser drops a
// download when its tab closes; gives the status.
function drop(port, rawPath, headers) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: rawPath, method: 'GET', headers }, (response) => {
      request.destroy();
      resolve(response.statusCode);
    });
    request.on('error', (error) => { if (!request.destroyed) reject(error); });
    request.end();
  });
}

const DECODE = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };

// Files with their compressed copies, as the build leaves them, and copies that must not be sent:
// [name, type sent, copies]. A copy is 'br' or 'gz' (made from the file), 'stale' (a brotli copy
// older than the file), 'outside' (a link to a brotli copy outside the folder), 'dir' (a folder
// by that name) or 'pipe' (a named pipe).
const PACKED = [
  ['index.html', 'text/html; charset=utf-8', ['br', 'gz']],
  ['both.js', 'text/javascript; charset=utf-8', ['br', 'gz']],
  ['game.wasm', 'application/wasm', ['br', 'gz']],
  ['gz-only.data', 'application/octet-stream', ['gz']],
  ['br-only.css', 'text/css; charset=utf-8', ['br']],
  ['stale.js', 'text/javascript; charset=utf-8', ['stale', 'gz']],
  ['escape.js', 'text/javascript; charset=utf-8', ['outside']],
  ['dir.js', 'text/javascript; charset=utf-8', ['dir', 'gz']],
  ['pipe-copy.js', 'text/javascript; charset=utf-8', ['pipe', 'gz']],
];

// Writes PACKED into `site` (beside the files already there), each file different and long
// enough to shrink; its brotli and gzip copies are made by node's zlib.
function writePacked(site, outside) {
  const contents = {};
  for (const [name, , copies] of PACKED) {
    const file = path.join(site, name);
    const content = Buffer.from(`${name}: ${'all work and no play '.repeat(200)}`);
    // index.html's content stays: the hostile cases read it plain.
    if (name !== 'index.html') fs.writeFileSync(file, content);
    contents[name] = fs.readFileSync(file);
    for (const copy of copies) {
      if (copy === 'br') fs.writeFileSync(file + '.br', zlib.brotliCompressSync(contents[name]));
      if (copy === 'gz') fs.writeFileSync(file + '.gz', zlib.gzipSync(contents[name], { level: 9 }));
      if (copy === 'stale') {
        fs.writeFileSync(file + '.br', zlib.brotliCompressSync(Buffer.from('an earlier build')));
        fs.utimesSync(file + '.br', new Date(2000, 0, 1), new Date(2000, 0, 1));
      }
      if (copy === 'outside') {
        fs.writeFileSync(outside, zlib.brotliCompressSync(Buffer.from('secret')));
        fs.symlinkSync(outside, file + '.br');
      }
      if (copy === 'dir') fs.mkdirSync(file + '.br');
      if (copy === 'pipe') childProcess.execFileSync('mkfifo', [file + '.br']);
    }
  }
  // A copy whose file is missing, and a copy asked for by its own name.
  fs.writeFileSync(path.join(site, 'orphan.js.br'), zlib.brotliCompressSync(Buffer.from('orphan')));
  return contents;
}

// The request's Accept-Encoding (undefined: none sent) and the coding that must come back for
// both.js, which has both copies (null: the plain file).
const ACCEPT_CASES = [
  [undefined, null],
  ['', null],
  ['gzip', 'gzip'],
  ['br', 'br'],
  ['gzip, deflate, br', 'br'],
  ['gzip, deflate, br, zstd', 'br'],
  ['deflate', null],
  ['brotli, gzipped', null],
  ['BR', 'br'],
  ['GZip', 'gzip'],
  ['x-gzip', 'gzip'],
  [' ,, br , ', 'br'],
  ['br;q=0, gzip', 'gzip'],
  ['br; q=0, gzip;q=0.001', 'gzip'],
  ['br;Q=0', null],
  ['br;q = 0, gzip', 'gzip'],
  ['br;q=0.000', null],
  ['br;q=0.5, gzip;q=0.8', 'gzip'],
  ['gzip;q=0.8, br;q=0.8', 'br'],
  ['gzip;q=1.0, br;q=0.999', 'gzip'],
  ['br;level=5;q=0, gzip', 'gzip'],
  ['br;q=abc, gzip', 'gzip'],
  ['br;q=2', null],
  ['br;q=-1', null],
  ['br;q=0, br', null],
  ['*', 'br'],
  ['*;q=0', null],
  ['br;q=0, *', 'gzip'],
  ['*, br;q=0', 'gzip'],
  ['*;q=0.5, br;q=0.1', 'gzip'],
  ['identity', null],
  ['gzip;q=0.5, identity', null],
  ['br;q=0.5, identity;q=0.5', 'br'],
  ['br, identity;q=0', 'br'],
];

// Files other than both.js under the accept header of Chromium and one asking for gzip only:
// [request, file whose type and content come back, coding for each header (null: plain)].
const CHROMIUM = 'gzip, deflate, br';
const FILE_CASES = [
  ['/', 'index.html', 'br', 'gzip'],
  ['/game.wasm', 'game.wasm', 'br', 'gzip'],
  ['/gz-only.data', 'gz-only.data', 'gzip', 'gzip'],
  ['/br-only.css', 'br-only.css', 'br', null],
  ['/stale.js', 'stale.js', 'gzip', 'gzip'],
  ['/escape.js', 'escape.js', null, null],
  ['/dir.js', 'dir.js', 'gzip', 'gzip'],
  ['/pipe-copy.js', 'pipe-copy.js', 'gzip', 'gzip'],
];

// Asks for `request` with `accept`, GET and HEAD, and checks what comes back: `coding` (null:
// none), the type of `name`, the length sent, and a body that decodes to `content`.
async function expectServed(port, request, accept, coding, type, content) {
  const what = `${request} with Accept-Encoding ${accept === undefined ? '(none)' : `'${accept}'`}`;
  const headers = accept === undefined ? {} : { 'Accept-Encoding': accept };
  const got = await fetch(port, request, 'GET', headers);
  assert.strictEqual(got.status, 200, `${what}: status`);
  assert.strictEqual(got.headers['content-encoding'], coding || undefined, `${what}: coding`);
  assert.strictEqual(got.headers['content-type'], type, `${what}: type`);
  assert.strictEqual(got.headers.vary, 'Accept-Encoding', `${what}: Vary`);
  assert.strictEqual(Number(got.headers['content-length']), got.body.length, `${what}: length`);
  const body = coding ? DECODE[coding](got.body) : got.body;
  assert.ok(body.equals(content), `${what}: the body is not the file's`);
  const head = await fetch(port, request, 'HEAD', headers);
  assert.strictEqual(head.body.length, 0, `${what}: HEAD sent a body`);
  for (const name of ['content-encoding', 'content-type', 'content-length', 'vary'])
    assert.strictEqual(head.headers[name], got.headers[name], `${what}: HEAD's ${name}`);
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-test-'));
  const site = path.join(work, 'site');
  fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
  fs.writeFileSync(path.join(site, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(site, 'page.js'), '1;');
  fs.writeFileSync(path.join(work, 'secret.txt'), 'secret');
  fs.symlinkSync(path.join(work, 'secret.txt'), path.join(site, 'out.txt'));
  fs.symlinkSync(work, path.join(site, 'up'));
  fs.symlinkSync(path.join(site, 'page.js'), path.join(site, 'alias.js'));
  childProcess.execFileSync('mkfifo', [path.join(site, 'pipe.js')]);
  const packed = writePacked(site, path.join(work, 'secret.br'));

  const server = start([site, '--port', '0']);
  try {
    const port = await server.ready;
    // [request, status, body or null]
    const cases = [
      ['/', 200, '<p>page</p>'],
      ['/x%00', 400, null],
      ['/%00/index.html', 400, null],
      ['/%E0%A4%A', 400, null],
      ['/../secret.txt', 404, null],
      ['/%2e%2e/secret.txt', 404, null],
      ['/..%2Fsecret.txt', 404, null],
      ['/out.txt', 403, null],
      ['/up/secret.txt', 403, null],
      ['/alias.js', 200, '1;'],
      ['/pipe.js', 404, null],
      ['/sub', 404, null],
      ['/missing.html', 404, null],
      ['/page.js', 200, '1;'],
    ];
    for (const [request, status, body] of cases) {
      const [gotStatus, gotBody] = await get(port, request);
      assert.strictEqual(gotStatus, status, `${request}: status`);
      if (body !== null) assert.strictEqual(gotBody, body, `${request}: body`);
      assert.ok(!gotBody.includes('secret'), `${request}: served a file outside the folder`);
    }
    // Still serving after all of that.
    assert.deepStrictEqual(await get(port, '/'), [200, '<p>page</p>']);

    for (const [accept, coding] of ACCEPT_CASES)
      await expectServed(port, '/both.js', accept, coding, 'text/javascript; charset=utf-8', packed['both.js']);
    const types = Object.fromEntries(PACKED.map(([name, type]) => [name, type]));
    for (const [request, name, chromium, gzipOnly] of FILE_CASES) {
      await expectServed(port, request, CHROMIUM, chromium, types[name], packed[name]);
      await expectServed(port, request, 'gzip', gzipOnly, types[name], packed[name]);
    }
    // A copy asked for by its name is a file like any other: as it is, chosen by no header.
    for (const name of ['both.js.br', 'both.js.gz', 'orphan.js.br']) {
      const got = await fetch(port, `/${name}`, 'GET', { 'Accept-Encoding': CHROMIUM });
      assert.strictEqual(got.status, 200, `${name}: status`);
      assert.strictEqual(got.headers['content-encoding'], undefined, `${name}: coding`);
      assert.strictEqual(got.headers['content-type'], 'application/octet-stream', `${name}: type`);
      assert.strictEqual(got.headers.vary, undefined, `${name}: Vary`);
      assert.ok(got.body.equals(fs.readFileSync(path.join(site, name))), `${name}: body`);
    }
    // A copy without its file is not the file.
    assert.strictEqual((await fetch(port, '/orphan.js', 'GET', { 'Accept-Encoding': 'br' })).status, 404);

    // A second server on the same port: one line, no stack trace.
    const taken = run([site, '--port', String(port)]);
    assert.strictEqual(taken.status, 1, `port in use: status ${taken.status}`);
    assert.match(taken.stderr, /^serve\.js: cannot serve on 127\.0\.0\.1: port \d+ is in use[^\n]*\n$/);
  } finally {
    server.child.kill();
  }

  for (const port of ['', ' ', 'x', '-1', '65536', '1e3']) {
    const result = run([site, '--port', port]);
    assert.strictEqual(result.status, 2, `--port '${port}': status ${result.status}`);
    assert.match(result.stderr, /^usage: /, `--port '${port}'`);
  }
  // Dropped downloads, more than the server may have files open: each file is closed when its
  // response closes, so the server still serves after them. The file is far larger than what the
  // connection takes in before the drop (a sparse file: nothing written to disk).
  fs.writeFileSync(path.join(site, 'big.wasm'), '');
  fs.truncateSync(path.join(site, 'big.wasm'), 64 * 1024 * 1024);
  const limited = start([site, '--port', '0'], 256);
  try {
    const port = await limited.ready;
    for (let i = 0; i < 300; ++i) {
      const status = await drop(port, '/big.wasm', { 'Accept-Encoding': CHROMIUM });
      assert.strictEqual(status, 200, `dropped download ${i + 1}: status`);
    }
    assert.deepStrictEqual(await get(port, '/'), [200, '<p>page</p>'], 'after the dropped downloads');
    await expectServed(port, '/game.wasm', CHROMIUM, 'br', 'application/wasm', packed['game.wasm']);
  } finally {
    limited.child.kill();
  }

  // A file that grows while it is sent: the response is the length announced, and the next one
  // on the same kept-alive connection is whole. The download is held back after its headers
  // while the file grows, so the server is still reading it then.
  fs.writeFileSync(path.join(site, 'growing.wasm'), Buffer.alloc(4 * 1024 * 1024, 7));
  const growing = start([site, '--port', '0']);
  try {
    const port = await growing.ready;
    const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
    const first = await new Promise((resolve, reject) => {
      http.get({ host: '127.0.0.1', port, path: '/growing.wasm', agent }, (response) => {
        response.pause();
        fs.appendFileSync(path.join(site, 'growing.wasm'), Buffer.alloc(1024 * 1024, 9));
        const chunks = [];
        response.on('data', (d) => chunks.push(d));
        response.on('end', () => resolve({ length: Number(response.headers['content-length']), body: Buffer.concat(chunks) }));
        response.on('error', reject);
        setTimeout(() => response.resume(), 200);
      }).on('error', reject);
    });
    assert.strictEqual(first.length, 4 * 1024 * 1024, 'the length announced');
    assert.strictEqual(first.body.length, first.length, 'the bytes sent');
    assert.ok(first.body.every((b) => b === 7), 'the bytes sent are the file as it was');
    const next = await new Promise((resolve, reject) => {
      http.get({ host: '127.0.0.1', port, path: '/', agent }, (response) => {
        let body = '';
        response.on('data', (d) => { body += d; });
        response.on('end', () => resolve([response.statusCode, body]));
      }).on('error', reject);
    });
    assert.deepStrictEqual(next, [200, '<p>page</p>'], 'the next response on the connection');
    agent.destroy();
  } finally {
    growing.child.kill();
  }

  fs.rmSync(work, { recursive: true, force: true });
  console.log('serve.js: all cases pass');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
