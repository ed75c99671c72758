// Builds the single ES5 file the editor embeds: esbuild bundles the modules at ES2018, Babel lowers
// the result to ES5 (the script engine's language), terser minifies it.
// Usage: node build.mjs <output file>
import { build } from 'esbuild';
import { transformAsync } from '@babel/core';
import { minify } from 'terser';
import { writeFileSync, mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const output = resolve(process.argv[2] || resolve(here, 'build', 'main.js'));

const bundled = await build({
  entryPoints: [resolve(here, 'index.js')],
  bundle: true,
  write: false,
  format: 'iife',
  target: 'es2018', // object spread stays for Babel: esbuild's helper needs getOwnPropertyDescriptors
  loader: { '.js': 'jsx' },
  jsx: 'transform',
  define: { 'process.env.NODE_ENV': '"production"' },
  logLevel: 'warning',
});

const lowered = await transformAsync(bundled.outputFiles[0].text, {
  babelrc: false,
  configFile: false,
  compact: false,
  sourceType: 'script',
  presets: [['@babel/preset-env', { targets: { ie: '11' }, modules: false, loose: true }]],
});

const minified = await minify(lowered.code, { ecma: 5, compress: { passes: 2 }, mangle: true });

mkdirSync(dirname(output), { recursive: true });
writeFileSync(output, minified.code);
