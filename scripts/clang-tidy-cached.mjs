#!/usr/bin/env node
// Runs clang-tidy over translation units, skipping those whose last analysis was clean and whose inputs
// have not changed since. A unit's key covers everything clang-tidy's answer depends on: its text after
// preprocessing, the exact bytes of every file it includes (so comments count too, NOLINT markers among
// them), its compile flags, the checks configured for it, the extra arguments and the clang-tidy version.
// Only clean results are stored, so the cache can only ever skip work, never turn a finding into a pass.
// Paths inside the source tree are replaced by one placeholder before hashing, so another clone of the same
// sources reuses the same results.
//
//   node scripts/clang-tidy-cached.mjs -p BUILD_DIR [--root DIR] [--jobs N] [--tidy-arg=ARG ...] FILE...
//
// Settings from the environment: PARLUNE_TIDY_CACHE (the cache folder; default
// $XDG_CACHE_HOME/parlune/clang-tidy), PARLUNE_CLANG_TIDY (default clang-tidy-16) and PARLUNE_CLANG
// (the preprocessor, default clang++-16). Exit status 1 when any unit has a finding.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism, homedir, tmpdir } from 'node:os';
import path from 'node:path';
import { splitShellWords, withoutPrecompiledHeader } from './clang-tidy-cache/compile-commands.mjs';
import { openResultCache } from './clang-tidy-cache/result-cache.mjs';

const clangTidy = process.env.PARLUNE_CLANG_TIDY ?? 'clang-tidy-16';
const clang = process.env.PARLUNE_CLANG ?? 'clang++-16';

function parseArguments(argv) {
  const options = { buildDir: null, root: process.cwd(), jobs: availableParallelism(), tidyArgs: [], files: [] };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '-p') options.buildDir = argv[++i];
    else if (arg === '--root') options.root = argv[++i];
    else if (arg === '--jobs') options.jobs = Number(argv[++i]);
    else if (arg.startsWith('--tidy-arg=')) options.tidyArgs.push(arg.slice('--tidy-arg='.length));
    else options.files.push(arg);
  }
  if (!options.buildDir) throw new Error('usage: clang-tidy-cached.mjs -p BUILD_DIR [--root DIR] FILE...');
  options.root = path.resolve(options.root);
  options.buildDir = path.resolve(options.buildDir);
  options.files = options.files.map((file) => path.resolve(options.root, file));
  return options;
}

function run(command, args, { cwd } = {}) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { cwd, stdio: ['ignore', 'pipe', 'pipe'] });
    const out = [];
    const err = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.on('error', (error) => resolve({ status: 127, stdout: '', stderr: String(error) }));
    child.on('close', (status) => resolve({ status, stdout: Buffer.concat(out).toString(), stderr: Buffer.concat(err).toString() }));
  });
}

// The compile command of a unit turned into a preprocessor run with clang, whose view clang-tidy shares,
// that also lists the files it read. Comments are not kept in the text (with comments in macro
// expansions, Boost's preprocessor library no longer preprocesses); the files' own bytes carry them.
function preprocessorArguments(entry, tidyArgs, dependencyFile) {
  const args = [];
  const extra = tidyArgs.filter((a) => a.startsWith('--extra-arg=')).map((a) => a.slice('--extra-arg='.length));
  const before = tidyArgs.filter((a) => a.startsWith('--extra-arg-before=')).map((a) => a.slice('--extra-arg-before='.length));
  const source = path.resolve(entry.directory, entry.file);
  for (let i = 1; i < entry.arguments.length; i++) {
    const arg = entry.arguments[i];
    if (arg === '-o' || arg === '-MF' || arg === '-MT' || arg === '-MQ') { i++; continue; }
    if (arg === '-c' || arg === '-MD' || arg === '-MMD') continue;
    if (path.resolve(entry.directory, arg) === source) continue;
    args.push(arg);
  }
  return [...before, ...args, ...extra, '-E', '-MD', '-MF', dependencyFile, '-o', '-', source];
}

// The files a dependency file lists (make syntax: "target: file file \\\n file ..."), as absolute paths.
function readDependencies(dependencyFile, directory) {
  const text = readFileSync(dependencyFile, 'utf8').replace(/\\\n/g, ' ');
  const list = text.slice(text.indexOf(': ') + 2);
  const files = list.match(/(?:\\ |[^\s])+/g) ?? [];
  return [...new Set(files.map((name) => path.resolve(directory, name.replace(/\\ /g, ' '))))];
}

// Raw bytes of included files, read once per run: system headers are shared by every unit.
const contents = new Map();
function contentOf(file) {
  if (!contents.has(file)) contents.set(file, createHash('sha256').update(readFileSync(file)).digest());
  return contents.get(file);
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const database = JSON.parse(readFileSync(path.join(options.buildDir, 'compile_commands.json'), 'utf8'));
  const entries = new Map();
  for (const raw of database) {
    const entry = withoutPrecompiledHeader({
      directory: raw.directory,
      file: raw.file,
      arguments: raw.arguments ?? splitShellWords(raw.command),
    });
    entries.set(path.resolve(raw.directory, raw.file), entry);
  }

  // clang-tidy reads the same units without the precompiled header, which is a GCC file clang cannot load.
  const tidyDatabase = mkdtempSync(path.join(tmpdir(), 'parlune-tidy-'));
  writeFileSync(path.join(tidyDatabase, 'compile_commands.json'), JSON.stringify([...entries.values()]));

  const normalise = (text) => text.split(options.root).join('<source-root>');
  const version = (await run(clangTidy, ['--version'])).stdout;
  const cacheFolder =
    process.env.PARLUNE_TIDY_CACHE ??
    path.join(process.env.XDG_CACHE_HOME ?? path.join(homedir(), '.cache'), 'parlune', 'clang-tidy');
  const cache = openResultCache(cacheFolder);
  const configs = new Map();
  const configFor = (file) => {
    const folder = path.dirname(file);
    if (!configs.has(folder))
      configs.set(folder, run(clangTidy, ['-p', tidyDatabase, ...options.tidyArgs, '--dump-config', file]).then((r) => r.stdout));
    return configs.get(folder);
  };

  const counts = { analysed: 0, cached: 0, failed: 0 };
  let unitsStarted = 0;
  const analyse = async (file) => {
    const entry = entries.get(file);
    if (!entry) {
      console.error(`[tidy] ${path.relative(options.root, file)} has no compile command in ${options.buildDir}`);
      counts.failed++;
      return;
    }
    const dependencyFile = path.join(tidyDatabase, `unit-${unitsStarted++}.d`);
    const preprocessed = await run(clang, preprocessorArguments(entry, options.tidyArgs, dependencyFile), { cwd: entry.directory });
    let key = null;
    if (preprocessed.status === 0) {
      const hash = createHash('sha256');
      for (const part of [version, await configFor(file), options.tidyArgs.join('\0'), entry.arguments.join('\0'), preprocessed.stdout])
        hash.update(normalise(part)).update('\0\0');
      // Sorted by their names with the source root replaced, so that every clone hashes them in one order.
      const included = readDependencies(dependencyFile, entry.directory).map((file) => [normalise(file), file]);
      for (const [name, file] of included.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)))
        hash.update(name).update('\0').update(contentOf(file)).update('\0\0');
      key = hash.digest('hex');
      if (cache.has(key)) {
        counts.cached++;
        return;
      }
    }
    if (!key)
      console.error(`[tidy] ${path.relative(options.root, file)}: clang could not preprocess it, so its result is not kept`);
    counts.analysed++;
    const result = await run(clangTidy, ['-p', tidyDatabase, '--quiet', ...options.tidyArgs, file]);
    const output = `${result.stdout}${result.stderr}`;
    const clean = result.status === 0 && !/(warning|error):/.test(output);
    if (clean) {
      if (key) cache.remember(key);
    } else {
      counts.failed++;
      process.stdout.write(output.endsWith('\n') ? output : `${output}\n`);
    }
  };

  const queue = [...options.files];
  const worker = async () => {
    while (queue.length > 0) await analyse(queue.shift());
  };
  await Promise.all(Array.from({ length: Math.max(1, options.jobs) }, worker));
  rmSync(tidyDatabase, { recursive: true, force: true });
  cache.prune();
  console.log(
    `[tidy] ${options.files.length} units: ${counts.analysed} analysed, ${counts.cached} unchanged since a clean analysis, ${counts.failed} with findings`,
  );
  process.exitCode = counts.failed > 0 ? 1 : 0;
}

main().catch((error) => {
  console.error(`[tidy] ${error.message}`);
  process.exitCode = 2;
});
