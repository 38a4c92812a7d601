// web/test/start_server.js: starts web/serve.js on a free port of 127.0.0.1 for a folder, for
// the browser tests and the page benchmark; resolves to { server, url } once it says its address.
'use strict';

const { spawn } = require('child_process');
const path = require('path');

function startServer(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), dir, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (match) resolve({ server, url: match[1] });
    });
    server.on('exit', (code) => reject(new Error(`the server of ${dir} ended with ${code}: ${out}`)));
  });
}

module.exports = { startServer };
