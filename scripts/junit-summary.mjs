// Sums every JUnit XML file in a folder into the one closing line CI reads: "N passed, N failed".
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

const dir = process.argv[2];
let passed = 0;
let failed = 0;
let skipped = 0;
for (const file of readdirSync(dir).filter((name) => name.endsWith('.xml')).sort()) {
  const xml = readFileSync(path.join(dir, file), 'utf8');
  let filePassed = 0;
  let fileFailed = 0;
  let fileSkipped = 0;
  for (const match of xml.matchAll(/<testcase\b[^>]*?(\/>|>([\s\S]*?)<\/testcase>)/g)) {
    const body = match[2] ?? '';
    if (/<(failure|error)\b/.test(body)) fileFailed += 1;
    else if (/<skipped\b/.test(body)) fileSkipped += 1;
    else filePassed += 1;
  }
  console.log(`  ${file}: ${filePassed} passed, ${fileFailed} failed${fileSkipped ? `, ${fileSkipped} skipped` : ''}`);
  passed += filePassed;
  failed += fileFailed;
  skipped += fileSkipped;
}
console.log(`${passed} passed, ${failed} failed${skipped ? `, ${skipped} skipped` : ''}`);
process.exit(failed > 0 ? 1 : 0);
