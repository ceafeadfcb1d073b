// Bundles three-parts.js into OUT as one script that sets the global THREE3D, for the page to
// hold inline. Usage: node bundle3d.js OUT. Needs `npm ci` in this folder (./run does it).
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const out = process.argv[2];
let esbuild;
try {
  require.resolve('three', { paths: [__dirname] });
  esbuild = require('esbuild');
} catch (e) {
  console.error(`The viewer page's 3-D library is not installed: run \`npm ci --prefix ${path.relative(process.cwd(), __dirname) || '.'}\` ` +
    `(./run does it). (${e.message.split('\n')[0]})`);
  process.exit(1);
}
esbuild.buildSync({
  entryPoints: [path.join(__dirname, 'three-parts.js')],
  bundle: true,
  minify: true,
  format: 'iife',
  globalName: 'THREE3D',
  target: 'es2020',
  legalComments: 'inline',
  outfile: out + '.new',
  logLevel: 'error',
});
const text = fs.readFileSync(out + '.new', 'utf8');
// Inside the page's script element nothing may end it or change how the browser reads it.
const unsafe = text.match(/<\/script|<!--|<script/i);
if (unsafe) {
  console.error(`the bundled 3-D library holds "${unsafe[0]}"; it cannot be inlined`);
  process.exit(1);
}
fs.renameSync(out + '.new', out);
