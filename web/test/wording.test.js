// The page's modules compose no wording: every word they show comes from the
// engine (the catalog's PAGE_* texts among its answers), so none of the
// modules the page is built from holds a CJK character, not even in a
// comment. index.html, the page's own markup, is left out: its static
// labels are written once, there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// Han, kana, Hangul, and the CJK and full-width punctuation ("，", "：").
const CJK = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}\u3000-\u303f\uff00-\uffef]/u;

// The modules the build inlines, as web/web.cmake lists them.
function shippedModules() {
  const rule = readFileSync(join(web, 'web.cmake'), 'utf8').match(/set\(WEB_MODULES([^)]*)\)/);
  return [...rule[1].matchAll(/\$\{WEB_DIR\}\/([\w.-]+\.js)/g)].map((m) => m[1]);
}

test('the shipped modules hold no CJK character', () => {
  const modules = shippedModules();
  for (const m of ['page.js', 'practice.js', 'gantt.js']) assert.ok(modules.includes(m), `${m} is shipped`);
  for (const m of modules) {
    readFileSync(join(web, m), 'utf8').split('\n').forEach((line, i) => {
      assert.equal(CJK.exec(line), null, `${m}:${i + 1}: ${line.trim()}`);
    });
  }
});

test('the scan sees CJK words and full-width punctuation', () => {
  for (const text of ['`第${k}个进程`', "'已复制。'", '/[,;，；]/', '// 调度过程']) {
    assert.notEqual(CJK.exec(text), null, text);
  }
  assert.equal(CJK.exec("message('copied') – ✓ ✗ …"), null);
});
