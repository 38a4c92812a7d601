// web/serve.js: serves the web build's folder on 127.0.0.1 for playing and testing, and prints
// its address. Usage: node web/serve.js [FOLDER] [--port N] (0 picks a free port; default 8080).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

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
      send(real, file, request, response);
    });
  });
}

// Sends the regular file `real` (asked for as `file`, which gives the type).
function send(real, file, request, response) {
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
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') {
        fs.close(fd, () => {});
        response.end();
        return;
      }
      const stream = fs.createReadStream(null, { fd });
      stream.on('error', () => fail(response, 500, 'Cannot read'));
      stream.pipe(response);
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
