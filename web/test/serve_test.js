// web/test/serve_test.js: the local web server against hostile requests and arguments: every
// failure is a response and the server goes on; nothing outside its folder is served, links
// included; a port in use or an empty port is one line. Needs only node.
// Usage: node web/test/serve_test.js
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const SERVE = path.join(__dirname, '..', 'serve.js');

function start(args) {
  const child = childProcess.spawn(process.execPath, [SERVE, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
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
  fs.rmSync(work, { recursive: true, force: true });
  console.log('serve.js: all cases pass');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
