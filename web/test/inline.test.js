// The page's inliner: it puts each module in unchanged, and refuses two
// modules that define the same top-level name or an import of a module it
// was not given.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');

function inline(modules) {
  const dir = mkdtempSync(join(tmpdir(), 'inline-'));
  writeFileSync(join(dir, 'page.html'), '<style>/*INLINE STYLE*/</style><script type="importmap">/*INLINE MODULES*/</script>');
  writeFileSync(join(dir, 'style.css'), 'p{}');
  const paths = Object.entries(modules).map(([name, text]) => {
    writeFileSync(join(dir, name), text);
    return join(dir, name);
  });
  const out = join(dir, 'out.html');
  const run = spawnSync('python3', [join(web, 'inline.py'), join(dir, 'page.html'), join(dir, 'style.css'), out, ...paths],
    { encoding: 'utf8' });
  return { status: run.status, err: run.stderr, out: run.status === 0 ? readFileSync(out, 'utf8') : '' };
}

test('each module goes in as its own bytes', () => {
  const a = "export function one() { return 1; }\n";
  const b = "import { one } from '#a';\nexport const two = one() + 1;\n";
  const run = inline({ 'a.js': a, 'b.js': b });
  assert.equal(run.status, 0, run.err);
  const map = JSON.parse(run.out.match(/<script type="importmap">(.*)<\/script>/)[1]);
  const decoded = (url) => Buffer.from(url.replace(/^data:text\/javascript;base64,/, ''), 'base64').toString('utf8');
  assert.equal(decoded(map.imports['#a']), a);
  assert.equal(decoded(map.imports['#b']), b);
});

test('two modules defining one top-level name are refused', () => {
  const run = inline({ 'a.js': 'export function cell() {}\n', 'b.js': 'const cell = 1;\n' });
  assert.notEqual(run.status, 0);
  assert.match(run.err, /defines cell/);
});

test('an import of a module not given is refused', () => {
  const run = inline({ 'a.js': "import { x } from '#missing';\n" });
  assert.notEqual(run.status, 0);
  assert.match(run.err, /#missing/);
});
