// web/serve.js: serves the web build's folder on 127.0.0.1 for playing and testing, and prints
// its address. A file's brotli or gzip copy beside it (FILE.br, FILE.gz, made by the build) is
// sent instead when the browser accepts that coding.
// Usage: node web/serve.js [FOLDER] [--port N] (0 picks a free port; default 8080).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { pipeline } = require('stream');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The copies a file may have beside it, by content coding: brotli first, the smaller, when the
// browser weighs both the same.
const CODINGS = [['br', '.br'], ['gzip', '.gz']];

// The weight (0 to 1) the request's Accept-Encoding gives each coding it names, by lower-case
// name ('*': every coding not named; 'x-gzip' is gzip's old name). A weight that cannot be read
// counts as a refusal, and a coding named twice gets the lower weight: the plain file is always
// safe to send.
function acceptedWeights(header) {
  const weights = new Map();
  for (const entry of (typeof header === 'string' ? header : '').split(',')) {
    const [name, ...parameters] = entry.split(';').map((part) => part.trim());
    if (!name) continue;
    let weight = 1;
    for (const parameter of parameters) {
      const q = /^q\s*=\s*(.*)$/i.exec(parameter);
      if (q) weight = /^(0(\.[0-9]{0,3})?|1(\.0{0,3})?)$/.test(q[1]) ? Number(q[1]) : 0;
    }
    const coding = name.toLowerCase() === 'x-gzip' ? 'gzip' : name.toLowerCase();
    weights.set(coding, Math.min(weight, weights.has(coding) ? weights.get(coding) : 1));
  }
  return weights;
}

// The copies to look for, best first: the codings the request accepts (a weight above 0, named
// or through '*') and weighs at least as much as the plain file ('identity', named or through
// '*'; the least wanted otherwise), the heavier first. With none, or none of them on disk, the
// plain file goes, even to a request that refuses it: better than no page.
function preferredCodings(header) {
  const weights = acceptedWeights(header);
  const weight = (coding, otherwise) => weights.has(coding) ? weights.get(coding)
    : weights.has('*') ? weights.get('*') : otherwise;
  const plain = weight('identity', 0);
  return CODINGS.filter(([coding]) => weight(coding, 0) > 0 && weight(coding, 0) >= plain)
    .sort(([a], [b]) => weight(b, 0) - weight(a, 0));
}

// Whether a request for `file` chooses among its copies: not for a copy asked for by its own
// name, which is just a file.
function negotiable(file) {
  return !CODINGS.some(([, suffix]) => file.endsWith(suffix));
}

// The first of `codings` whose copy lies beside `file` (already checked, its real file's stat
// `stat`): a regular file inside `root` by its real path, as the file itself must be, and not
// older than the file (a stale copy would send an earlier build). Gives { real, coding } or null.
async function findCopy(root, file, stat, codings) {
  for (const [coding, suffix] of codings) {
    try {
      const real = await fs.promises.realpath(file + suffix);
      if (!inside(root, real)) continue;
      const copy = await fs.promises.stat(real);
      if (copy.isFile() && copy.mtimeMs >= stat.mtimeMs) return { real, coding };
    } catch {
      // No such copy, or none that can be read: the next one, or the plain file.
    }
  }
  return null;
}

function parseArgs(argv) {
  const options = { root: path.join(__dirname, '..', 'build-play', 'web-site'), port: 8080 };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--port') {
      // Digits only: Number('') and Number(' ') are 0, which would pick a port unasked.
      const text = argv[++i];
      options.port = /^[0-9]{1,5}$/.test(text || '') ? Number(text) : NaN;
    } else {
      options.root = argv[i];
    }
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    console.error('usage: node web/serve.js [FOLDER] [--port N]');
    process.exit(2);
  }
  options.root = path.resolve(options.root);
  return options;
}

// Every failure becomes a response; the server goes on.
function fail(response, status, text) {
  if (response.headersSent) {
    response.destroy();
    return;
  }
  response.writeHead(status, { 'Content-Type': 'text/plain' }).end(`${text}\n`);
}

// Whether `file` (already resolved) lies inside `root` (resolved too).
function inside(root, file) {
  return file === root || file.startsWith(root + path.sep);
}

function handle(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    fail(response, 400, 'Bad request');
    return;
  }
  // A NUL byte is no name the file system takes.
  if (pathname.includes('\0')) {
    fail(response, 400, 'Bad request');
    return;
  }
  if (pathname.endsWith('/')) pathname += 'index.html';
  const file = path.join(root, path.normalize(pathname));
  // Nothing outside the folder, whatever the request says.
  if (!inside(root, file)) {
    fail(response, 403, 'Forbidden');
    return;
  }
  // Nor through a link inside it that points out of it: the real path must be inside too.
  fs.realpath(file, (error, real) => {
    if (error) {
      fail(response, error.code === 'EACCES' ? 403 : 404, error.code === 'EACCES' ? 'Forbidden' : 'Not found');
      return;
    }
    if (!inside(root, real)) {
      fail(response, 403, 'Forbidden');
      return;
    }
    // Looked at before it is opened: opening a named pipe would wait for a writer for good.
    fs.stat(real, (typeError, type) => {
      if (typeError || !type.isFile()) {
        fail(response, 404, 'Not found');
        return;
      }
      if (!negotiable(file)) {
        send(real, file, null, false, request, response);
        return;
      }
      findCopy(root, file, type, preferredCodings(request.headers['accept-encoding'])).then((copy) => {
        if (copy) send(copy.real, file, copy.coding, true, request, response);
        else send(real, file, null, true, request, response);
      }, () => fail(response, 500, 'Internal error'));
    });
  });
}

// Sends the regular file `real` (asked for as `file`, which gives the type): the file itself or
// its copy in `coding`. `vary` says whether the request's Accept-Encoding chose between them,
// which caches must know.
function send(real, file, coding, vary, request, response) {
  fs.open(real, 'r', (openError, fd) => {
    if (openError) {
      const status = openError.code === 'EACCES' ? 403 : openError.code === 'ENOENT' ? 404 : 500;
      fail(response, status, status === 403 ? 'Forbidden' : status === 404 ? 'Not found' : 'Cannot read');
      return;
    }
    fs.fstat(fd, (statError, stat) => {
      if (statError || !stat.isFile()) {
        fs.close(fd, () => {});
        fail(response, statError ? 500 : 404, statError ? 'Cannot read' : 'Not found');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      };
      if (coding) headers['Content-Encoding'] = coding;
      if (vary) headers.Vary = 'Accept-Encoding';
      response.writeHead(200, headers);
      if (request.method === 'HEAD') {
        fs.close(fd, () => {});
        response.end();
        return;
      }
      if (stat.size === 0) {
        fs.close(fd, () => {});
        response.end();
        return;
      }
      // Exactly the bytes announced: a file that grows while it is sent (a build writing it in
      // place) would else send more than its Content-Length, and the rest would be taken for the
      // next response on a kept-alive connection; one that shrinks ends the connection, as the
      // length it announced can no longer come. pipeline destroys the file's stream, closing the
      // file, also when the response closes before the end (a download the browser dropped):
      // else every drop kept a file open.
      const body = fs.createReadStream(null, { fd, start: 0, end: stat.size - 1 });
      let sent = 0;
      body.on('data', (chunk) => { sent += chunk.length; });
      pipeline(body, response, (error) => {
        if (error) fail(response, 500, 'Cannot read');
        else if (sent < stat.size) response.destroy();
      });
    });
  });
}

function serve(root, port) {
  // The folder by its real path, so that links are judged by where they lead.
  const realRoot = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    try {
      handle(realRoot, request, response);
    } catch (error) {
      fail(response, 500, 'Internal error');
    }
  });
  server.on('error', (error) => {
    const why = error.code === 'EADDRINUSE' ? `port ${port} is in use (try --port 0 for a free one)`
      : error.code === 'EACCES' ? `port ${port} is not allowed` : error.message;
    console.error(`serve.js: cannot serve on 127.0.0.1: ${why}`);
    process.exit(1);
  });
  server.listen(port, '127.0.0.1', () => {
    const address = `http://127.0.0.1:${server.address().port}/`;
    console.log(`Serving ${root} at ${address}`);
    console.log(`The level: ${address}   The walking prototype: ${address}?program=pedrow`);
    console.log('Press Ctrl+C to stop.');
  });
  return server;
}

const options = parseArgs(process.argv.slice(2));
if (!fs.existsSync(path.join(options.root, 'index.html'))) {
  console.error(`No page in ${options.root}: build it first (./play web builds and serves it).`);
  process.exit(1);
}
serve(options.root, options.port);
