// The bitmaps' loader: puts the bitmaps of assets.data into the program's file system, each at
// its path relative to the data folder, before the program starts, and decodes the program's own
// ahead of its start. Written by web/wasm/pack_assets.js, which fills in the lists, and joined
// after page.js into the site's page script: it runs once the page has defined Module, before the
// program's own script.

(function () {
  // [path, offset in assets.data, size] for every bitmap.
  const FILES = /*FILES*/[];
  // The time every bitmap shows: long past, as for files that have not changed for a while.
  const LONG_AGO = Date.UTC(2000, 0, 1);
  const Module = window.Module;
  // The bytes the files take: a download that brought fewer was cut short.
  const NEEDED = FILES.reduce((end, [, offset, size]) => Math.max(end, offset + size), 0);
  // The download index.html began already: this takes it from the browser's preload.
  const data = fetch('assets.data').then(async (response) => {
    if (!response.ok) throw new Error(`Cannot load assets.data: the server says ${response.status}`);
    const buffer = await response.arrayBuffer();
    if (buffer.byteLength < NEEDED)
      throw new Error(`assets.data is cut short: ${buffer.byteLength} of its ${NEEDED} bytes came; reload the page`);
    return buffer;
  });
  // Each file's contents are a view of the downloaded bytes, taken where they lie: the file
  // system reads them from there and copies only what the program reads.
  function install(FS, buffer) {
    for (const [name, offset, size] of FILES) {
      const slash = name.lastIndexOf('/');
      if (slash > 0) FS.mkdirTree('/' + name.slice(0, slash));
      const node = FS.create('/' + name, 0o444);
      node.contents = new Uint8Array(buffer, offset, size);
      node.usedBytes = size;
      node.timestamp = LONG_AGO;
    }
  }
  // Each program's bitmaps, in the order its start opens them.
  const PROGRAM_BITMAPS = /*PROGRAM_BITMAPS*/{};

  // Decodes `program`'s bitmaps ahead of its start, one a task (the program takes them from
  // there as they are, unless a file changed since): the start is then no long task holding the
  // page up. Resolves once they all are. Called by the page once the runtime has started.
  function decodeAhead(module, program) {
    const files = (Object.hasOwn(PROGRAM_BITMAPS, program) && PROGRAM_BITMAPS[program]) || [];
    const channel = new MessageChannel();
    return new Promise((resolve, reject) => {
      let next = 0;
      channel.port1.onmessage = () => {
        try {
          if (next === files.length) {
            channel.port1.close();
            resolve();
            return;
          }
          const path = module.allocateUTF8(files[next++]);
          module._game_decode_ahead(path);
          module._free(path);
          channel.port2.postMessage(0);
        } catch (error) {
          reject(error);
        }
      };
      channel.port2.postMessage(0);
    });
  }
  window.GameAssets = { decodeAhead };

  Module.preRun = [].concat(Module.preRun || [], () => {
    Module.addRunDependency('assets.data');
    data.then((buffer) => {
      install(Module.FS, buffer);
      // The program starts in a task of its own, not in the one that compiled it and put the
      // files in place: no single task of the start holds the page up for long.
      setTimeout(() => Module.removeRunDependency('assets.data'), 0);
    }, (error) => {
      // Said on the page as any fault of the program is; the program never starts.
      throw error instanceof TypeError ? new Error('Cannot load assets.data: serve this folder over HTTP') : error;
    });
  });
})();
