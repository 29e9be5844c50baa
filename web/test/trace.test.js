// The trace's ready set and its survival, in Debian's chromium against the
// native program: the box marked is the process the native -x line
// dispatches, on screen and on paper, and a change of the window's width
// leaves every trace as it stood.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pagePath = process.env.SCHED_PAGE ?? resolve(root, 'build-web/sched-compare.html');
const binary = process.env.SCHED_BINARY ?? resolve(root, 'build/sched-compare');
const chromium = process.env.SCHED_CHROMIUM ?? '/usr/bin/chromium';

// The typical cycle, with priorities for the two disciplines that read them.
const TYPICAL = '5\nA 0 3 3\nB 2 6 1\nC 4 4 4\nD 6 5 2\nE 8 2 5\n';
const PLAIN = '5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n';
const ALL = ['fcfs', 'rr', 'mlfq', 'srtf', 'hrrn', 'prio', 'pprio'];

let browser;

function native(args, input = '') {
  const run = spawnSync(binary, args, { input, encoding: 'utf8', maxBuffer: 1 << 30 });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// The native -x blocks, section by section: the lines after each 调度过程：.
function nativeTraces(input, args) {
  const out = native([...args, '-x', '-e', 'utf-8', '--quiet'], input).out.split('\n');
  const blocks = [];
  for (let i = 0; i < out.length; ++i) {
    if (out[i] !== '调度过程：') continue;
    const lines = [];
    while (out[i + 1]?.startsWith('时刻 ')) lines.push(out[++i]);
    blocks.push(lines);
  }
  return blocks;
}

async function openPage(width = 1280) {
  const p = await browser.newPage();
  await p.setViewport({ width, height: 900 });
  await p.goto(pathToFileURL(pagePath).href);
  await p.waitForFunction(() => window.schedPage && window.schedPage.ready, { timeout: 20000 });
  return p;
}

// The disciplines ticked, then the input pasted.
async function show(p, input, chosen) {
  await p.evaluate((names) => {
    for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = names.includes(box.value);
    document.getElementById('options').dispatchEvent(new Event('change', { bubbles: true }));
  }, chosen);
  await frames(p);
  await p.evaluate((text) => window.schedPage.setInput(text), input);
  await p.evaluate(() => window.schedPage.fillAll());
}

// Two frames: a redraw asked for is done.
const frames = (p) => p.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

async function openTraces(p) {
  await p.$$eval('details.trace', (all) => { for (const d of all) d.open = true; });
  await p.waitForFunction(() => [...document.querySelectorAll('details.trace .trace-body')]
    .every((b) => b.dataset.built === 'yes'));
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

test('the box marked is the process its line dispatches, for every line of every discipline', async () => {
  const p = await openPage();
  await show(p, TYPICAL, ALL);
  await openTraces(p);
  // Per section, per line: its text and the names of the boxes, the marked ones apart.
  const shown = await p.$$eval('details.trace', (all) => all.map((d) => [...d.querySelectorAll('.trace-lines li')].map((li) => {
    li.click();
    const boxes = [...d.querySelectorAll('.ready .box')];
    return {
      line: li.textContent,
      first: boxes[0]?.firstChild.textContent ?? null,
      marked: boxes.filter((b) => b.classList.contains('dispatched')).map((b) => b.firstChild.textContent),
    };
  })));
  const args = await p.evaluate(() => window.schedPage.state.input.args);
  const order = await p.$$eval('section.discipline', (all) => all.map((s) => s.dataset.discipline));
  const traces = nativeTraces(TYPICAL, args);
  assert.equal(shown.length, ALL.length);
  let notFirst = 0;
  let where = null;  // a line whose dispatched process is not the first box
  shown.forEach((lines, s) => {
    assert.deepEqual(lines.map((l) => l.line), traces[s], `${order[s]}: the native lines`);
    for (const l of lines) {
      // A line names what it runs: "；NAME 运行"; a line of rounds runs every
      // process in turn, an idle one none.
      const dispatched = /；(\S+) 运行 /.exec(l.line)?.[1];
      assert.deepEqual(l.marked, dispatched === undefined ? [] : [dispatched], `${order[s]}: ${l.line}`);
      if (dispatched !== undefined && dispatched !== l.first) {
        ++notFirst;
        where ??= { s, k: lines.indexOf(l) };
      }
    }
  });
  // The cycle has lines whose dispatched process is not the first box.
  assert.ok(notFirst >= 3, `${notFirst} lines dispatch a process other than the first`);
  // On paper, where backgrounds are dropped, the mark is still there.
  await p.evaluate(({ s, k }) => document.querySelectorAll('details.trace')[s].querySelectorAll('.trace-lines li')[k].click(), where);
  await p.emulateMediaType('print');
  const printed = await p.evaluate((s) => {
    const d = document.querySelectorAll('details.trace')[s];
    const style = (b) => {
      const c = getComputedStyle(b);
      return { weight: c.fontWeight, border: c.borderTopWidth, shown: b.getClientRects().length > 0 };
    };
    return {
      marked: style(d.querySelector('.ready .box.dispatched')),
      other: style(d.querySelector('.ready .box:not(.dispatched)')),
    };
  }, where.s);
  await p.emulateMediaType('screen');
  assert.ok(printed.marked.shown, 'the ready set is printed');
  assert.notDeepEqual({ ...printed.marked, shown: true }, { ...printed.other, shown: true }, JSON.stringify(printed));
  await p.close();
});

// Each section's trace: open or not, its step, the line selected, where the
// cursor stands and how wide the chart is drawn.
function tracesOf(p) {
  return p.$$eval('section.discipline', (all) => all.map((s) => {
    const d = s.querySelector('details.trace');
    return {
      open: d.open,
      step: d.dataset.step ?? null,
      selected: d.querySelector('.trace-lines li[aria-selected="true"]')?.textContent ?? null,
      cursor: s.querySelector('line.trace-cursor')?.getAttribute('x1') ?? null,
      width: s.querySelector('.chart svg').getAttribute('width'),
    };
  }));
}

test('a change of the window\'s width keeps every trace open, at its step, and draws the charts to the new width', async () => {
  const p = await openPage(1280);
  await show(p, PLAIN, ['fcfs', 'rr', 'srtf']);
  // The first trace stepped on twice, the third at a line clicked, the second folded.
  await p.$eval('details.trace[data-section="0"]', (d) => { d.open = true; });
  await p.waitForSelector('details.trace[data-section="0"] .trace-lines li');
  await p.click('details.trace[data-section="0"] button.step[data-step="1"]');
  await p.click('details.trace[data-section="0"] button.step[data-step="1"]');
  await p.$eval('details.trace[data-section="2"]', (d) => { d.open = true; });
  await p.waitForSelector('details.trace[data-section="2"] .trace-lines li');
  await p.$eval('details.trace[data-section="2"] .trace-lines li:nth-child(4)', (li) => li.click());
  const before = await tracesOf(p);
  assert.deepEqual(before.map((t) => [t.open, t.step]), [[true, '2'], [false, null], [true, '3']]);
  for (const width of [900, 360, 1280]) {
    await p.setViewport({ width, height: 900 });
    await frames(p);
    const now = await tracesOf(p);
    assert.deepEqual(now.map((t) => [t.open, t.step, t.selected]), before.map((t) => [t.open, t.step, t.selected]), `${width}`);
    // The charts follow the width, and the cursors stand on them.
    if (width !== 1280) {
      now.forEach((t, i) => assert.notEqual(t.width, before[i].width, `${width}: chart ${i} drawn again`));
      assert.ok(Number(now[0].cursor) < Number(before[0].cursor), `${width}: the cursor moved with its chart`);
    } else {
      assert.deepEqual(now, before);
    }
  }
  await p.close();
});
