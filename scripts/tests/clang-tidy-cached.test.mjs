// The clang-tidy result cache on a two-file project: what it skips, what it must analyse again, and
// that a finding always fails, however often it is run.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { splitShellWords, withoutPrecompiledHeader } from '../clang-tidy-cache/compile-commands.mjs';

const script = path.resolve(import.meta.dirname, '../clang-tidy-cached.mjs');
const scratch = mkdtempSync(path.join(tmpdir(), 'parlune-tidy-test-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

const cleanSource = '#include "shape.h"\n\nint area(const Shape& s) { return s.width * s.height; }\n';
const header = '#include <vector>\n\nstruct Shape {\n    int width = 0;\n    int height = 0;\n};\n';

// A project whose compile command carries a precompiled header the way CMake passes it; the header
// cannot be compiled, so analysing a unit with it still attached fails.
function makeProject(root) {
  mkdirSync(path.join(root, 'src'), { recursive: true });
  mkdirSync(path.join(root, 'build'), { recursive: true });
  writeFileSync(path.join(root, '.clang-tidy'), "Checks: '-*,modernize-use-nullptr'\nWarningsAsErrors: '*'\nHeaderFilterRegex: 'src/.*'\n");
  writeFileSync(path.join(root, 'src/shape.h'), header);
  writeFileSync(path.join(root, 'src/shape.cpp'), cleanSource);
  writeFileSync(path.join(root, 'build/cmake_pch.hxx'), '#error the precompiled header reached clang-tidy\n');
  const command = `/usr/bin/c++ "-I${root}/src" -std=c++20 -Winvalid-pch -include "${root}/build/cmake_pch.hxx" -o shape.o -c "${root}/src/shape.cpp"`;
  writeFileSync(
    path.join(root, 'build/compile_commands.json'),
    JSON.stringify([{ directory: path.join(root, 'build'), command, file: path.join(root, 'src/shape.cpp') }]),
  );
  return root;
}

function lint(root, cache) {
  const result = spawnSync('node', [script, '-p', path.join(root, 'build'), '--root', root, 'src/shape.cpp'], {
    env: { ...process.env, PARLUNE_TIDY_CACHE: cache },
    encoding: 'utf8',
  });
  const summary = /(\d+) analysed, (\d+) unchanged/.exec(result.stdout);
  assert.ok(summary, `no summary in:\n${result.stdout}${result.stderr}`);
  return { status: result.status, analysed: Number(summary[1]), cached: Number(summary[2]), output: result.stdout };
}

const edit = (root, file, change) => {
  const target = path.join(root, file);
  writeFileSync(target, change(readFileSync(target, 'utf8')));
};

test('a unit is analysed again exactly when something it depends on changed, and a finding always fails', () => {
  const root = makeProject(path.join(scratch, 'one'));
  const cache = path.join(scratch, 'cache-one');
  const steps = [
    { what: 'first run', change: () => {}, status: 0, analysed: 1 },
    { what: 'nothing changed', change: () => {}, status: 0, analysed: 0 },
    { what: 'the unit is edited', change: () => edit(root, 'src/shape.cpp', (s) => `${s}// a note\n`), status: 0, analysed: 1 },
    { what: 'an included header is edited', change: () => edit(root, 'src/shape.h', (s) => `${s}struct Circle {};\n`), status: 0, analysed: 1 },
    { what: 'a finding suppressed by a comment', change: () => edit(root, 'src/shape.cpp', (s) => `${s}int* origin = 0;  // NOLINT\n`), status: 0, analysed: 1 },
    { what: 'the suppression is removed', change: () => edit(root, 'src/shape.cpp', (s) => s.replace('  // NOLINT', '')), status: 1, analysed: 1 },
    { what: 'the finding is still there', change: () => {}, status: 1, analysed: 1 },
    { what: 'the finding is fixed', change: () => edit(root, 'src/shape.cpp', (s) => s.replace('= 0;', '= nullptr;')), status: 0, analysed: 1 },
    { what: 'the checks change', change: () => edit(root, '.clang-tidy', (s) => s.replace('modernize-use-nullptr', 'modernize-use-nullptr,performance-*')), status: 0, analysed: 1 },
    { what: 'the compile flags change', change: () => edit(root, 'build/compile_commands.json', (s) => s.replace('-std=c++20', '-std=c++20 -DSHAPES=1')), status: 0, analysed: 1 },
    { what: 'everything as before', change: () => {}, status: 0, analysed: 0 },
  ];
  for (const step of steps) {
    step.change();
    const result = lint(root, cache);
    assert.equal(result.status, step.status, `${step.what}: exit status\n${result.output}`);
    assert.equal(result.analysed, step.analysed, `${step.what}: units analysed`);
    if (step.status === 1) assert.match(result.output, /modernize-use-nullptr/, step.what);
  }
});

test('another clone of the same sources in another folder reuses the results', () => {
  const cache = path.join(scratch, 'cache-two');
  const first = makeProject(path.join(scratch, 'first clone'));
  assert.equal(lint(first, cache).analysed, 1);
  // /var/tmp sorts after /usr and the first clone's folder before it: the system headers' place among
  // the unit's files must not change its key.
  const secondScratch = mkdtempSync(path.join('/var/tmp', 'parlune-tidy-test-'));
  after(() => rmSync(secondScratch, { recursive: true, force: true }));
  const second = path.join(secondScratch, 'clone');
  cpSync(first, second, { recursive: true });
  edit(second, 'build/compile_commands.json', (s) => s.split(first).join(second));
  assert.deepEqual(
    (({ status, analysed, cached }) => ({ status, analysed, cached }))(lint(second, cache)),
    { status: 0, analysed: 0, cached: 1 },
  );
});

test('compile commands: quoted words split like a shell, and only the precompiled header is dropped', () => {
  assert.deepEqual(splitShellWords(`c++ -DNAME="a b" -I'/x y' plain\\ word -c f.cpp`), [
    'c++', '-DNAME=a b', '-I/x y', 'plain word', '-c', 'f.cpp',
  ]);
  const entry = { arguments: ['c++', '-Winvalid-pch', '-include', '/b/cmake_pch.hxx', '-include', 'config.h', '-c', 'f.cpp'] };
  assert.deepEqual(withoutPrecompiledHeader(entry).arguments, ['c++', '-include', 'config.h', '-c', 'f.cpp']);
});
