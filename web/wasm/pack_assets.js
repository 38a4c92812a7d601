// web/wasm/pack_assets.js: packs every bitmap of assets/ (not its text sources) into the site's
// assets.data, and writes LOADER, the page's loader that puts them into the program's file
// system at their relative paths before the program starts (joined into the page's script).
// Usage: node pack_assets.js ASSETS_DIR SITE_DIR LOADER PROGRAM_BITMAPS
// PROGRAM_BITMAPS: each program's bitmaps in the order its start opens them (JSON, written by
// tools/assets/bitmap_lists), which the loader decodes ahead of the program's start.
//
// The loader hands each file's bytes to the file system where they lie in the downloaded data,
// without copying them, and gives them one fixed time long past: the page's bitmaps never change
// while it runs, and a file that looks just written is one the picture cache never shares, so
// pictures decoded ahead at the start would be decoded again.
'use strict';

const fs = require('fs');
const path = require('path');

function bitmapsUnder(root) {
  const found = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
      const full = path.join(dir, entry.name);
      const relative = path.relative(root, full).split(path.sep).join('/');
      if (entry.isDirectory()) {
        if (relative !== 'src') walk(full);
      } else if (entry.isFile() && /\.bmp$/i.test(entry.name)) {
        found.push(relative);
      }
    }
  };
  walk(root);
  return found;
}

function main() {
  const [assetsDir, siteDir, loader, programBitmaps] = process.argv.slice(2);
  if (!assetsDir || !siteDir || !loader || !programBitmaps)
    throw new Error('usage: pack_assets.js ASSETS_DIR SITE_DIR LOADER PROGRAM_BITMAPS');
  const names = bitmapsUnder(assetsDir);
  if (names.length === 0) throw new Error(`no bitmaps in ${assetsDir}`);
  const parts = [], index = [];
  let offset = 0;
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(assetsDir, name));
    parts.push(bytes);
    index.push([name, offset, bytes.length]);
    offset += bytes.length;
  }
  fs.writeFileSync(path.join(siteDir, 'assets.data'), Buffer.concat(parts));
  const lists = JSON.parse(fs.readFileSync(programBitmaps, 'utf8'));
  for (const [program, files] of Object.entries(lists)) {
    for (const file of files) if (!names.includes(file)) throw new Error(`${program} opens ${file}, which is not in ${assetsDir}`);
  }
  const template = fs.readFileSync(path.join(__dirname, 'assets_loader.js'), 'utf8');
  for (const mark of ['/*FILES*/[]', '/*PROGRAM_BITMAPS*/{}'])
    if (!template.includes(mark)) throw new Error(`assets_loader.js has no ${mark} to fill`);
  fs.writeFileSync(loader, template.replace('/*FILES*/[]', JSON.stringify(index))
    .replace('/*PROGRAM_BITMAPS*/{}', JSON.stringify(lists)));
}

main();
