#!/usr/bin/env node
// Checks the build output that the desktop host embeds: exactly the expected ten files, no source
// maps, and no JavaScript syntax newer than the host's Chromium 102 understands (ES2022).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parse } from 'acorn';

const distDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'dist');

function listFiles(dir, prefix = '') {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name);
    const relative = prefix ? `${prefix}/${name}` : name;
    return statSync(full).isDirectory() ? listFiles(full, relative) : [relative];
  });
}

let files;
try {
  files = listFiles(distDir).sort();
} catch {
  console.error('[check-dist] dist/ is missing: run `npm run build` first');
  process.exit(1);
}

const expected = [
  ['the page', /^index\.html$/],
  ['the script', /^assets\/index-[\w-]+\.js$/],
  ['the stylesheet', /^assets\/index-[\w-]+\.css$/],
  ['the 128 px icon', /^assets\/128x128-[\w-]+\.png$/],
  ['the icon sprite', /^icons\.svg$/],
  ['the favicon', /^favicon\.svg$/],
  ['the noise-suppression worklet', /^rnnoise-worklet\.js$/],
  ['the in-thread processor', /^rnnoise-processor\.js$/],
  ['the join sound', /^sounds\/voice\/join\.wav$/],
  ['the leave sound', /^sounds\/voice\/out\.wav$/],
];

const problems = [];
const matched = new Set();
for (const [what, pattern] of expected) {
  const hits = files.filter((file) => pattern.test(file));
  if (hits.length !== 1) problems.push(`${what}: expected one file, found ${hits.length}`);
  hits.forEach((file) => matched.add(file));
}
for (const file of files) if (!matched.has(file)) problems.push(`unexpected file: ${file}`);

const html = readFileSync(path.join(distDir, 'index.html'), 'utf8');
for (const file of files) {
  if (/^assets\/index-.*\.(js|css)$/.test(file) && !html.includes(`/${file}`)) {
    problems.push(`index.html does not reference ${file}`);
  }
}
if (!files.some((file) => file.endsWith('.png') && html.includes(`/${file}`))) {
  problems.push('index.html does not reference the 128 px icon');
}

for (const file of files.filter((name) => name.endsWith('.js'))) {
  const source = readFileSync(path.join(distDir, file), 'utf8');
  if (source.includes('sourceMappingURL')) problems.push(`${file} points at a source map`);
  try {
    parse(source, {
      ecmaVersion: 2022,
      sourceType: file.startsWith('assets/') ? 'module' : 'script',
    });
  } catch (error) {
    problems.push(`${file} is not ES2022 (Chromium 102): ${error.message}`);
  }
}

if (problems.length > 0) {
  console.error(`[check-dist] ${problems.length} problem(s) in dist/:`);
  for (const problem of problems) console.error(`  - ${problem}`);
  process.exit(1);
}
console.log(`[check-dist] dist/ holds the expected ${files.length} files, all ES2022 or older`);
