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
    if (argv[i] === '--port') options.port = Number(argv[++i]);
    else options.root = argv[i];
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    console.error('usage: node web/serve.js [FOLDER] [--port N]');
    process.exit(2);
  }
  options.root = path.resolve(options.root);
  return options;
}

function serve(root, port) {
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.join(root, path.normalize(pathname));
    // Nothing outside the folder, whatever the request says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(file).pipe(response);
    });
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
