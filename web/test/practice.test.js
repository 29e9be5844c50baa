// The page's practice round and its link, in Debian's chromium against the
// native program: the exercise of a seed is the console's, the cells are
// marked as the console's --check marks the same answers, and the link
// brings the same page back.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pagePath = process.env.SCHED_PAGE ?? resolve(root, 'build-web/sched-compare.html');
const binary = process.env.SCHED_BINARY ?? resolve(root, 'build/sched-compare');
const chromium = process.env.SCHED_CHROMIUM ?? '/usr/bin/chromium';

let browser;

function native(args, input = '') {
  const run = spawnSync(binary, args, { input, encoding: 'utf8', maxBuffer: 1 << 30 });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

async function openPage(width = 1280, fragment = '') {
  const p = await browser.newPage();
  await p.setViewport({ width, height: 900 });
  await p.goto(pathToFileURL(pagePath).href + fragment);
  await p.waitForFunction(() => window.schedPage && window.schedPage.ready, { timeout: 20000 });
  return p;
}

before(async () => {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
});

after(async () => {
  await browser?.close();
});

function tableOf(p) {
  return p.evaluate(() => [...document.querySelectorAll('#process-table tbody tr')].map((tr) =>
    [...tr.querySelectorAll('input')].map((i) => i.value)));
}

// The practice settings typed in, then 出题.
async function drawExercise(p, settings) {
  await p.evaluate((s) => {
    const box = document.getElementById('practice-mode');
    if (!box.checked) box.click();
    for (const [id, v] of Object.entries(s)) document.getElementById(id).value = v;
    document.getElementById('draw').click();
  }, settings);
}

test('the exercise of a seed is the console\'s, at the extremes of the seed and the settings', async () => {
  const withPriority = native(['-d', 'prio', '--problem', '-r', '1']).status === 0;
  const cases = [
    { seed: '0', n: '5', A: '10', S: '10', P: '5', d: [] },
    { seed: '18446744073709551615', n: '1', A: '0', S: '1', P: '1', d: [] },
    { seed: '42', n: '30', A: String(2147483647 - 30 * 2), S: '1', P: '5', d: [] },
    { seed: '12345678901234567890', n: '8', A: '3', S: '4', P: '9', d: withPriority ? ['prio'] : [] },
  ];
  const p = await openPage();
  for (const c of cases) {
    const where = JSON.stringify(c);
    await p.evaluate((d) => {
      for (const box of document.querySelectorAll('#discipline-boxes input')) {
        box.checked = d.length === 0 ? box.defaultChecked : d.includes(box.value);
      }
    }, c.d);
    await drawExercise(p, { seed: c.seed, count: c.n, 'max-arrival': c.A, 'max-service': c.S, 'max-priority': c.P });
    const args = ['-r', c.seed, '-n', c.n, `--max-arrival=${c.A}`, `--max-service=${c.S}`,
      `--max-priority=${c.P}`, '--problem', ...(c.d.length ? ['-d', c.d.join(',')] : [])];
    const problem = native(args);
    assert.equal(problem.status, 0, `${where}: ${problem.err}`);
    const lines = problem.out.trim().split('\n');
    assert.equal(Number(lines[0]), lines.length - 1, where);
    const rows = await tableOf(p);
    const width = c.d.length ? 4 : 3;
    assert.deepEqual(rows.map((r) => r.slice(0, width).join(' ')), lines.slice(1), where);
    const readOnly = await p.evaluate(() => [...document.querySelectorAll('#process-table input')].every((i) => i.readOnly));
    assert.ok(readOnly, `${where}: the drawn table is read-only`);
    // Every result waits behind its answer table.
    const hidden = await p.evaluate(() => {
      window.schedPage.fillAll();
      const seen = (e) => e && e.getClientRects().length > 0;
      return {
        comparison: seen(document.getElementById('comparison')),
        results: [...document.querySelectorAll('section.discipline .results-wrap, section.discipline figure')].some(seen),
        answers: [...document.querySelectorAll('section.discipline .answers')].every(seen),
      };
    });
    assert.deepEqual(hidden, { comparison: false, results: false, answers: true }, where);
  }
  if (withPriority) {
    // Ticking a priority discipline draws the exercise again, with priorities.
    await p.evaluate(() => {
      for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = box.defaultChecked;
    });
    await drawExercise(p, { seed: '9', count: '4', 'max-arrival': '10', 'max-service': '10', 'max-priority': '5' });
    await p.click('#d-prio');
    const chosen = await p.evaluate(() => [...document.querySelectorAll('#discipline-boxes input:checked')].map((b) => b.value));
    const problem = native(['-r', '9', '-n', '4', '-d', chosen.join(','), '--problem']).out.trim().split('\n').slice(1);
    assert.deepEqual((await tableOf(p)).map((r) => r.join(' ')), problem, 'with prio ticked');
  }
  const refused = await p.evaluate(() => {
    document.getElementById('seed').value = '18446744073709551616';
    document.getElementById('draw').click();
    return document.getElementById('practice-message').textContent;
  });
  assert.equal(refused, native(['-e', 'utf-8', '-r', '18446744073709551616', '--problem']).err.trim());
  await p.close();
});

// The answers typed into a section, key by key.
async function typeAnswers(p, index, answers, means) {
  for (let i = 0; i < answers.length; ++i) {
    for (let k = 0; k < 5; ++k) {
      const box = await p.$(`.answers[data-section="${index}"] input[data-process="${i}"][data-field="${k}"]`);
      await box.type(answers[i][k] ?? '');
    }
  }
  for (let k = 0; k < 4; ++k) {
    const box = await p.$(`.answers[data-section="${index}"] input[data-process=""][data-field="${k}"]`);
    await box.type(means[k] ?? '');
  }
}

function verdictsOf(p, index) {
  return p.evaluate((i) => {
    const box = document.querySelector(`.answers[data-section="${i}"]`);
    const verdict = (td) => `${td.className || 'none'}${td.querySelector('.verdict').textContent}`;
    return {
      cells: [...box.querySelectorAll('tbody tr')].map((tr) => [...tr.querySelectorAll('td')].map(verdict)),
      means: [...box.querySelectorAll('tfoot td')].filter((td) => td.querySelector('input')).map(verdict),
      count: box.querySelector('.check-count').textContent,
      selected: box.closest('section').querySelector('details.trace[open] [aria-selected="true"]')?.textContent ?? null,
    };
  }, index);
}

test('检查 marks each cell as the console marks the same answers, and opens the trace at 从这里对照', async () => {
  const seed = '314';
  const p = await openPage();
  await drawExercise(p, { seed, count: '5', 'max-arrival': '10', 'max-service': '10', 'max-priority': '5' });
  const doc = JSON.parse(native(['-r', seed, '-j']).out.trim());
  const index = doc.sections.findIndex((s) => s.discipline === 'rr');
  assert.ok(index >= 0);
  const section = doc.sections[index];
  // In the table's order; the result of each process found by its name.
  const result = (name) => section.results.find((r) => r.name === name);
  const answers = doc.processes.map((pr) => {
    const r = result(pr.name);
    return [String(r.finish), String(r.turnaround), r.weighted === null ? '-' : r.weighted.toFixed(2),
      String(r.waiting), String(r.response)];
  });
  // Planted: a wrong finish (and so turnaround) and waiting, a process left
  // blank, a weighted turnaround right only once rounded, a process that
  // answers three fields of five, a wrong mean turnaround and response.
  answers[1] = [String(Number(answers[1][0]) + 1), String(Number(answers[1][1]) + 1), answers[1][2],
    String(Number(answers[1][3]) + 1), answers[1][4]];
  answers[2] = ['', '', '', '', ''];
  answers[3][2] = String(result(doc.processes[3].name).weighted);
  answers[4] = [...answers[4].slice(0, 3), '', ''];
  const means = [(section.means.turnaround + 1).toFixed(2), section.means.weighted.toFixed(3),
    section.means.waiting.toFixed(2), (section.means.response + 1).toFixed(2)];
  await p.evaluate(() => window.schedPage.fillAll());
  await typeAnswers(p, index, answers, means);
  await p.click(`.answers[data-section="${index}"] button.check`);
  const shown = await verdictsOf(p, index);
  const R = 'right✓';
  const W = 'wrong✗';
  assert.deepEqual(shown.cells, [[R, R, R, R, R], [W, W, R, W, R], [W, W, W, W, W], [R, R, R, R, R], [R, R, R, W, W]]);
  assert.deepEqual(shown.means, [W, R, R, W]);
  assert.equal(shown.count, '✓ 17 ✗ 12');
  // The console's marking of the same answers names the same trace line.
  const dir = mkdtempSync(join(tmpdir(), 'practice-'));
  const file = join(dir, 'answers.txt');
  const lines = ['rr', ...doc.processes.map((pr, i) => (answers[i][0] ? `${pr.name} ${answers[i].filter((a) => a !== '').join(' ')}` : ''))
    .filter((l) => l !== ''), `平均 ${means.join(' ')}`];
  writeFileSync(file, `${lines.join('\n')}\n`);
  const marking = native(['-r', seed, '-d', doc.sections.map((s) => s.discipline).join(','), `--check=${file}`, '-e', 'utf-8']);
  const from = /从这里对照：(.*)/.exec(marking.out.split(section.title)[1] ?? '');
  assert.ok(from, marking.out);
  assert.equal(shown.selected, from[1]);
  // The console marks the same waiting and mean response wrong.
  const b = result(doc.processes[1].name);
  assert.ok(marking.out.includes(`${b.name} 的等待应为 ${b.waiting}，答的是 ${b.waiting + 1}`), marking.out);
  assert.ok(marking.out.includes(`平均响应应为 ${section.means.response.toFixed(2)}，答的是 ${means[3]}`), marking.out);
  // The trace is shown up to that line, the rest behind a button that shows it.
  const trace = (q) => q.evaluate((i) => {
    const d = document.querySelectorAll('section.discipline')[i].querySelector('details.trace');
    const items = [...d.querySelectorAll('.trace-lines li')];
    const rest = d.querySelector('button.trace-rest');
    return {
      shown: items.filter((li) => li.getClientRects().length > 0).map((li) => li.textContent),
      all: items.map((li) => li.textContent),
      rest: rest.getClientRects().length > 0 ? rest.textContent : null,
    };
  }, index);
  const folded = await trace(p);
  const at = folded.all.indexOf(from[1]);
  assert.ok(at >= 0 && at + 1 < folded.all.length, 'a line to compare from before the last');
  assert.deepEqual(folded.shown, folded.all.slice(0, at + 1));
  assert.equal(folded.rest, `显示后面的${folded.all.length - at - 1}行`);
  await p.click(`section.discipline:nth-of-type(${index + 1}) button.trace-rest`);
  const unfolded = await trace(p);
  assert.deepEqual(unfolded.shown, unfolded.all);
  assert.equal(unfolded.rest, null);
  // Checked again, it folds again; a step on past the line shows the rest.
  await p.click(`.answers[data-section="${index}"] button.check`);
  assert.deepEqual((await trace(p)).shown, folded.shown);
  await p.click(`section.discipline:nth-of-type(${index + 1}) button.step[data-step="1"]`);
  const stepped = await trace(p);
  assert.deepEqual(stepped.shown, stepped.all);
  assert.equal(stepped.rest, null);
  // Folded once more, then checked with every finish answered right: nothing
  // to compare from, and the whole trace shows.
  await p.click(`.answers[data-section="${index}"] button.check`);
  assert.deepEqual((await trace(p)).shown, folded.shown);
  const finish = await p.$(`.answers[data-section="${index}"] input[data-process="1"][data-field="0"]`);
  await finish.click({ clickCount: 3 });
  await finish.type(String(b.finish));
  await p.click(`.answers[data-section="${index}"] button.check`);
  const right = await trace(p);
  assert.deepEqual(right.shown, right.all);
  assert.equal(right.rest, null);
  // 显示答案 shows the section's results.
  await p.click(`.answers[data-section="${index}"] button.reveal`);
  const revealed = await p.evaluate((i) => document.querySelectorAll('section.discipline')[i]
    .querySelector('.results-wrap').getClientRects().length > 0, index);
  assert.ok(revealed);
  await p.close();
});

// A figure as the tables print it: t / s rounded half up to two decimals,
// worked out from the integers.
function exactFigure(t, s) {
  const h = (200n * BigInt(t) + BigInt(s)) / (2n * BigInt(s));
  return `${h / 100n}.${String(h % 100n).padStart(2, '0')}`;
}

// The mean of the fractions [t, s] as one exact fraction, then its figure.
function exactMeanFigure(fractions) {
  let num = 0n;
  let den = 1n;
  for (const [t, s] of fractions) {
    num = num * BigInt(s) + BigInt(t) * den;
    den *= BigInt(s);
  }
  return exactFigure(num, den * BigInt(fractions.length));
}

test('检查 takes a tie rounded half up: 17/8 answered 2.13 is right, 2.12 wrong', async () => {
  // Seed 43's D has a turnaround of 17 for a service of 8 under fcfs and sjf.
  const seed = '43';
  const p = await openPage();
  await drawExercise(p, { seed, count: '5', 'max-arrival': '10', 'max-service': '10', 'max-priority': '5' });
  const doc = JSON.parse(native(['-r', seed, '-j']).out.trim());
  await p.evaluate(() => window.schedPage.fillAll());
  const R = 'right✓';
  const W = 'wrong✗';
  for (const [discipline, tie, verdict] of [['fcfs', '2.13', R], ['sjf', '2.12', W]]) {
    const index = doc.sections.findIndex((s) => s.discipline === discipline);
    const section = doc.sections[index];
    const result = (name) => section.results.find((r) => r.name === name);
    const d = result('D');
    assert.deepEqual([discipline, d.turnaround, d.service], [discipline, 17, 8]);
    const answers = doc.processes.map((pr) => {
      const r = result(pr.name);
      return [String(r.finish), String(r.turnaround), pr.name === 'D' ? tie : exactFigure(r.turnaround, r.service),
        String(r.waiting), String(r.response)];
    });
    const sum = (f) => section.results.reduce((total, r) => total + r[f], 0);
    const n = section.results.length;
    const means = [exactFigure(sum('turnaround'), n), exactMeanFigure(section.results.map((r) => [r.turnaround, r.service])),
      exactFigure(sum('waiting'), n), exactFigure(sum('response'), n)];
    await typeAnswers(p, index, answers, means);
    await p.click(`.answers[data-section="${index}"] button.check`);
    const shown = await verdictsOf(p, index);
    const cells = doc.processes.map((pr) => [R, R, pr.name === 'D' ? verdict : R, R, R]);
    assert.deepEqual(shown.cells, cells, discipline);
    assert.deepEqual(shown.means, [R, R, R, R], discipline);
  }
  await p.close();
});

// The text of a PDF, a line each, blanks squeezed; null without pdftotext.
function pdfText(pdf) {
  const dir = mkdtempSync(join(tmpdir(), 'printed-'));
  const file = join(dir, 'printed.pdf');
  writeFileSync(file, pdf);
  const run = spawnSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
  if (run.error) return null;
  return run.stdout.split('\n').map((l) => l.trim().replace(/\s+/g, ' ')).filter((l) => l !== '');
}

// The text a reader sees in the engine's Markdown handout, a piece a line:
// headings and paragraphs, and each table row's cells that hold anything.
function handoutPieces(markdown) {
  const pieces = [];
  for (const line of markdown.split('\n')) {
    if (line.trim() === '' || line.startsWith('<div') || /^\|( -+:? \|)+$/.test(line)) continue;
    const text = line.startsWith('|')
      ? line.slice(1, -1).split(' | ').map((c) => c.trim()).filter((c) => c !== '').join(' ')
      : line.replace(/^#+ /, '');
    pieces.push(text.replace(/\\(.)/g, '$1'));
  }
  return pieces;
}

// Whether `text` holds every piece, in order, blanks aside.
function holdsInOrder(text, pieces) {
  const flat = text.replace(/\s+/g, '');
  let at = 0;
  for (const piece of pieces) {
    const bare = piece.replace(/\s+/g, '');
    const found = flat.indexOf(bare, at);
    if (found < 0) return piece;
    at = found + bare.length;
  }
  return null;
}

test('printed, a practice round is the engine\'s handout: its exercise line, statement, problem and empty answer tables, and the link', async () => {
  const fragment = '#v=1&seed=314&n=4&A=12&S=10&P=5&d=fcfs,rr,prio';
  const p = await openPage(1280, fragment);
  const chosen = await p.evaluate(() => window.schedPage.state.input.args);
  const handout = native(['-r', '314', '-n', '4', '--max-arrival=12', ...chosen, '--worksheet', '-f', 'markdown', '-e', 'utf-8']);
  assert.equal(handout.status, 0, handout.err);
  const pieces = handoutPieces(handout.out);
  // The exercise line, the cycle, its statement, the problem with priorities.
  assert.equal(pieces[0], '练习：sched-compare -r 314 -n 4 --max-arrival=12 -d fcfs,rr,prio');
  assert.ok(pieces.includes('进程 到达 服务 优先级'), pieces.join('\n'));
  await p.emulateMediaType('print');
  const pdf = await p.pdf({ format: 'A4' });
  await p.setViewport({ width: 700, height: 1000 });
  await p.screenshot({ path: resolve(dirname(pagePath), 'sched-compare-practice-printed.png'), fullPage: true });
  // What paper shows, from the DOM: the handout and the link, nothing else.
  const printed = await p.evaluate(() => ({
    text: document.body.innerText,
    inputs: [...document.querySelectorAll('input, button')].filter((e) => e.getClientRects().length > 0).length,
    results: [...document.querySelectorAll('section.discipline, #comparison, #input')].filter((e) => e.getClientRects().length > 0).length,
  }));
  await p.emulateMediaType('screen');
  assert.equal(holdsInOrder(printed.text, [...pieces, fragment]), null, printed.text);
  assert.deepEqual([printed.inputs, printed.results], [0, 0]);
  const lines = pdfText(pdf);
  if (lines === null) {
    console.log('pdftotext is not installed: the PDF\'s text is not read');
  } else {
    assert.equal(holdsInOrder(lines.join('\n'), [...pieces, fragment]), null, lines.join('\n'));
  }
  // Out of practice nothing of it is printed.
  await p.click('#practice-mode');
  await p.emulateMediaType('print');
  const plain = await p.evaluate(() => document.getElementById('handout').getClientRects().length);
  await p.emulateMediaType('screen');
  assert.equal(plain, 0);
  await p.close();
});

test('the link brings back the same page after a reload, names and options included', async () => {
  const p = await openPage();
  await p.evaluate(() => {
    window.schedPage.setInput('3\n甲;乙:% 0 3\nB&=# 2 6\nC 4 4\n');
    document.getElementById('quantum').value = '2';
    window.schedPage.redraw();
  });
  const fragment = await p.evaluate(() => location.hash);
  assert.equal(fragment, `#v=1&p=${encodeURIComponent('甲;乙:%')}:0:3;${encodeURIComponent('B&=#')}:2:6;C:4:4&q=2`);
  await p.reload();
  await p.waitForFunction(() => window.schedPage && window.schedPage.ready);
  assert.deepEqual((await tableOf(p)).map((r) => r.slice(0, 3)), [['甲;乙:%', '0', '3'], ['B&=#', '2', '6'], ['C', '4', '4']]);
  assert.equal(await p.evaluate(() => document.getElementById('quantum').value), '2');

  await drawExercise(p, { seed: '18446744073709551615', count: '7', 'max-arrival': '3', 'max-service': '9', 'max-priority': '5' });
  const drawn = await tableOf(p);
  const link = await p.evaluate(() => location.href);
  assert.match(link, /#v=1&seed=18446744073709551615&n=7&A=3&S=9&P=5&q=2$/);
  const other = await openPage(1280, link.slice(link.indexOf('#')));
  assert.deepEqual(await tableOf(other), drawn);
  assert.ok(await other.evaluate(() => document.getElementById('practice-mode').checked));
  await other.close();
  await p.close();
});

test('a state past 8,000 characters gives no link and says so', async () => {
  const p = await openPage();
  const rows = (length) => `${100}\n${Array.from({ length: 100 }, (_, i) => `${String(i).padStart(length, 'x')} 0 1`).join('\n')}\n`;
  // 100 rows of NAME:0:1 and a ';' between: 100 * (length + 5) - 1 + "v=1&p=".
  const fits = Math.floor((8000 - 6 + 1) / 100) - 5;
  for (const [length, linked] of [[fits, true], [fits + 1, false]]) {
    const shown = await p.evaluate((t) => {
      window.schedPage.setInput(t);
      return { hash: location.hash, status: document.getElementById('link-status').textContent };
    }, rows(length));
    assert.equal(shown.hash !== '', linked, `names of ${length}: ${shown.hash.length}`);
    assert.equal(shown.status, linked ? '' : '进程表太长，无法放进链接。', `names of ${length}`);
    if (linked) assert.ok(shown.hash.length - 1 <= 8000);
  }
  await p.close();
});

test('a practice round by the keyboard alone, and at 360 pixels', async () => {
  for (const width of [1280, 360]) {
    const p = await openPage(width);
    await p.focus('#practice-mode');
    await p.keyboard.press('Space');
    await p.focus('#seed');
    await p.keyboard.down('Control');
    await p.keyboard.press('a');
    await p.keyboard.up('Control');
    await p.keyboard.type('7');
    await p.keyboard.press('Enter');
    const doc = JSON.parse(native(['-r', '7', '-j']).out.trim());
    assert.deepEqual((await tableOf(p)).map((r) => r.slice(0, 3).join(' ')),
      native(['-r', '7', '--problem']).out.trim().split('\n').slice(1), `${width}`);
    // Tab from the seed to the first answer cell, type the first section's
    // finishes, then Tab on to 检查.
    let steps = 0;
    while (!(await p.evaluate(() => document.activeElement.matches('.answers input')))) {
      await p.keyboard.press('Tab');
      assert.ok(++steps < 200, 'the answer cells are reached by Tab');
    }
    const first = doc.sections[0];
    for (const pr of doc.processes) {
      await p.keyboard.type(String(first.results.find((r) => r.name === pr.name).finish));
      for (let k = 0; k < 5; ++k) await p.keyboard.press('Tab');
    }
    while (!(await p.evaluate(() => document.activeElement.matches('.answers button.check')))) {
      await p.keyboard.press('Tab');
      assert.ok(++steps < 300, '检查 is reached by Tab');
    }
    await p.keyboard.press('Enter');
    const shown = await verdictsOf(p, 0);
    assert.deepEqual(shown.cells, doc.processes.map(() => ['right✓', 'wrong✗', 'wrong✗', 'wrong✗', 'wrong✗']), `${width}`);
    const overflow = await p.evaluate(() => { window.schedPage.fillAll(); return document.documentElement.scrollWidth; });
    assert.ok(overflow <= width, `${width}: page is ${overflow} px wide`);
    await p.screenshot({ path: resolve(dirname(pagePath), `sched-compare-practice-${width}.png`), fullPage: true });
    await p.close();
  }
});

// What the answer table shows of section `index`: per row its cells'
// verdicts and the messages under them, and the count.
function markingOf(p, index) {
  return p.evaluate((i) => {
    const box = document.querySelector(`.answers[data-section="${i}"]`);
    const said = (tr) => [...tr.querySelectorAll('.message')].map((m) => m.textContent);
    const rows = [...box.querySelectorAll('tbody tr, tfoot tr')];
    return {
      verdicts: rows.map((tr) => [...tr.querySelectorAll('.verdict')].map((v) => v.textContent).join('')),
      messages: rows.map(said),
      count: box.querySelector('.check-count').textContent,
      other: document.getElementById('other-message').textContent,
    };
  }, index);
}

test('a cell the marking cannot read is ✗ with the console\'s message, and every verdict goes when it no longer stands', async () => {
  const seed = '314';
  const p = await openPage();
  await drawExercise(p, { seed, count: '5', 'max-arrival': '10', 'max-service': '10', 'max-priority': '5' });
  const doc = JSON.parse(native(['-r', seed, '-j']).out.trim());
  const index = doc.sections.findIndex((s) => s.discipline === 'rr');
  const section = doc.sections[index];
  const right = (pr) => String(section.results.find((r) => r.name === pr.name).finish);
  const names = doc.processes.map((pr) => pr.name);
  // Junk in the first three processes' cells, the fourth's finish right,
  // the fifth left blank; means that are no numbers.
  const answers = [['abc'], ['999', 'x', 'y'], ['1 2'], [right(doc.processes[3])], []];
  const means = ['x', '1'];
  await p.evaluate(() => window.schedPage.fillAll());
  await typeAnswers(p, index, answers, means);
  const check = () => p.click(`.answers[data-section="${index}"] button.check`);
  await check();
  // The console's marking of the same lines.
  const dir = mkdtempSync(join(tmpdir(), 'practice-'));
  const file = join(dir, 'answers.txt');
  writeFileSync(file, `rr\n${answers.slice(0, 4).map((a, i) => `${names[i]} ${a.join(' ')}`).join('\n')}\n平均 x 1\n`);
  const console = native(['-r', seed, '-d', doc.sections.map((s) => s.discipline).join(','), `--check=${file}`, '-e', 'utf-8']);
  assert.equal(console.status, 1, console.err);
  const said = console.err.trim().split('\n');
  assert.equal(said.length, 4, console.err);
  const shown = await markingOf(p, index);
  assert.deepEqual(shown.verdicts, ['✗✗✗✗✗', '✗✗✗✗✗', '✗✗✗✗✗', '✓✗✗✗✗', '✗✗✗✗✗', '✗✗✗✗']);
  // A blank inside a cell reaches the marking as U+00A0, so that it stays
  // in its cell; the message shows it as the blank it was.
  assert.deepEqual(shown.messages.map((m) => m.map((t) => t.replace(/\u00a0/g, ' '))),
    [[said[0]], [said[1]], [said[2]], [], [], [said[3]]]);
  assert.equal(shown.count, '✓ 1 ✗ 28');
  // Another section checked leaves this one's marking.
  const other = doc.sections.findIndex((s) => s.discipline === 'fcfs');
  await p.click(`.answers[data-section="${other}"] button.check`);
  assert.deepEqual(await markingOf(p, index), shown, 'another section checked');

  // A checked cell typed into: that section's verdicts, messages and count go.
  const cleared = { verdicts: ['', '', '', '', '', ''], messages: [[], [], [], [], [], []], count: '', other: '' };
  await p.type(`.answers[data-section="${index}"] input[data-process="3"][data-field="1"]`, '1');
  assert.deepEqual(await markingOf(p, index), cleared, 'a cell changed');
  // Another option: the marking was of other sections.
  await check();
  assert.notDeepEqual((await markingOf(p, index)).verdicts, cleared.verdicts);
  await p.evaluate(() => {
    const q = document.getElementById('quantum');
    q.value = '1 ';
    q.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await p.evaluate(() => new Promise(requestAnimationFrame));
  assert.deepEqual(await markingOf(p, index), cleared, 'the options changed');
  // A failed 检查: its message once, no verdict left.
  await check();
  await p.evaluate(() => window.schedPage.trapNextCall());
  await check();
  assert.deepEqual(await markingOf(p, index), { ...cleared, other: '计算失败，结果已清除；请修改输入后重试。' }, 'a failure');
  await p.evaluate(() => window.schedPage.whenReady());
  // Answers over 16 MiB: the too-long message, once, even when asked twice.
  await check();
  await p.evaluate((i) => {
    const box = document.querySelector(`.answers[data-section="${i}"] input[data-process="4"][data-field="0"]`);
    box.value = '1'.repeat(17 << 20);
    box.dispatchEvent(new Event('input', { bubbles: true }));
    box.closest('.answers').querySelector('button.check').click();
    document.querySelector(`.answers[data-section="${i}"] button.check`).click();
  }, index);
  assert.deepEqual(await markingOf(p, index), { ...cleared, other: '输入太长（超过16 MiB），没有计算。' }, 'too long');
  await p.close();
});

test('a refused 出题 changes neither the exercise nor the link, and says why as the console does', async () => {
  const p = await openPage();
  await drawExercise(p, { seed: '7', count: '5', 'max-arrival': '10', 'max-service': '10', 'max-priority': '5' });
  const before = { table: await tableOf(p), link: await p.evaluate(() => location.hash) };
  assert.match(before.link, /seed=7&/);
  for (const how of ['click', 'Enter']) {
    await p.evaluate(() => { document.getElementById('seed').value = 'abc'; });
    if (how === 'click') {
      await p.click('#draw');
    } else {
      await p.focus('#seed');
      await p.keyboard.press('Enter');
    }
    // A redraw after it, for another option, keeps the link of the exercise.
    await p.click('#input-order');
    await p.evaluate(() => new Promise(requestAnimationFrame));
    const after = { table: await tableOf(p), link: await p.evaluate(() => location.hash) };
    assert.deepEqual(after, before, how);
    assert.equal(await p.evaluate(() => document.getElementById('practice-message').textContent),
      native(['-e', 'utf-8', '-r', 'abc', '--problem']).err.trim(), how);
  }
  // From the page without practice: the table stays as it was, practice off.
  const q = await openPage();
  const typed = await tableOf(q);
  await q.evaluate(() => {
    document.getElementById('seed').value = 'abc';
    document.getElementById('practice-mode').click();
  });
  assert.deepEqual(await tableOf(q), typed);
  assert.equal(await q.evaluate(() => document.getElementById('practice-mode').checked), false);
  assert.equal(await q.evaluate(() => location.hash), '#v=1&p=A:0:3;B:2:6;C:4:4;D:6:5;E:8:2');
  await q.close();
  await p.close();
});

test('the table takes as many rows as the console: a link with more opens its first 100 and says so', async () => {
  const rows = Array.from({ length: 101 }, (_, i) => `P${i + 1}:${i % 7}:${(i % 5) + 1}`).join(';');
  const p = await openPage(1280, `#v=1&p=${rows}`);
  const shown = () => p.evaluate(() => ({
    rows: document.querySelectorAll('#process-table tbody tr').length,
    said: document.getElementById('count-message').hidden ? '' : document.getElementById('count-message').textContent,
    adding: !document.getElementById('add-row').disabled,
    sections: document.querySelectorAll('#sections > *').length,
  }));
  assert.deepEqual(await shown(), { rows: 100, said: '链接中有101个进程，只打开了前100个。', adding: false, sections: 5 });
  assert.equal((await tableOf(p))[99][0], 'P100');
  // One row fewer: 添加进程 again, and once more not.
  await p.click('#process-table tbody tr:last-child .remove');
  assert.deepEqual(await shown(), { rows: 99, said: '', adding: true, sections: 5 });
  await p.click('#add-row');
  assert.deepEqual(await shown(), { rows: 100, said: '', adding: false, sections: 5 });
  // A row past them, however it came, is refused as the console refuses
  // the count.
  const said = await p.evaluate(() => {
    const body = document.querySelector('#process-table tbody');
    body.append(body.rows[0].cloneNode(true));
    window.schedPage.redraw();
    return document.getElementById('count-message').textContent;
  });
  assert.equal(said, native(['-e', 'utf-8'], '101\n').err.trim());
  assert.equal((await shown()).sections, 0);
  await p.close();
});
