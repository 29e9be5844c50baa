// The built page in Debian's chromium, headless, against the native program:
// every number the page shows is the one `sched-compare --json` gives for the
// same input and options, the charts follow the runs, refusals carry the
// program's own messages, and nothing is fetched from anywhere.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

import { expandRuns } from '../gantt.js';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pagePath = process.env.SCHED_PAGE ?? resolve(root, 'build-web/sched-compare.html');
const binary = process.env.SCHED_BINARY ?? resolve(root, 'build/sched-compare');
const chromium = process.env.SCHED_CHROMIUM ?? '/usr/bin/chromium';
const screenshot = resolve(dirname(pagePath), 'sched-compare.png');

const TYPICAL = '5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n';

let browser;
let page;
const foreign = [];  // every request that was not for file: or data:

function native(args, input) {
  const run = spawnSync(binary, args, { input, encoding: 'utf8', maxBuffer: 1 << 30 });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

function nativeDocument(input, args = []) {
  const run = native([...args, '-j'], input);
  const lines = run.out.split('\n').filter((l) => l !== '');
  assert.equal(lines.length, 1, `one document for ${JSON.stringify(input)}: ${run.err}`);
  return JSON.parse(lines[0]);
}

// Whether the program takes the options of the disciplines' table.
const hasDisciplineOptions = native(['-d', 'fcfs', '-q', '2'], '').status === 0;

// The engine's table of disciplines, as the page has it: {name, title,
// priority, default} for each row.
let disciplines = [];

async function openPage(width = 1100) {
  const p = await browser.newPage();
  await p.setViewport({ width, height: 900 });
  await p.setRequestInterception(true);
  p.on('request', (request) => {
    const url = request.url();
    if (url.startsWith('file:') || url.startsWith('data:')) {
      request.continue();
    } else {
      foreign.push(url);
      request.abort();
    }
  });
  await p.goto(pathToFileURL(pagePath).href);
  await p.waitForFunction(() => window.schedPage && window.schedPage.ready, { timeout: 20000 });
  return p;
}

before(async () => {
  assert.ok(existsSync(pagePath), `${pagePath} is built`);
  assert.ok(existsSync(binary), `${binary} is built`);
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
  page = await openPage();
  disciplines = await page.evaluate(() => window.schedPage.state.disciplines);
});

after(async () => {
  await browser?.close();
});

// What the page shows: per section its results table (cells as text, and
// the exact value of each figure cell), and the comparison.
async function readPage(p) {
  await p.evaluate(() => window.schedPage.fillAll());
  return p.evaluate(() => {
    const cells = (tr) => [...tr.cells].map((c) => ({ text: c.textContent, value: c.dataset.value }));
    return {
      sections: [...document.querySelectorAll('section.discipline')].map((s) => ({
        discipline: s.dataset.discipline,
        title: s.querySelector('h2').firstChild.textContent.trim(),
        rows: [...s.querySelectorAll('table.results tbody tr')].map(cells),
        means: cells(s.querySelector('table.results tfoot tr')),
        blocks: [...s.querySelectorAll('g.block')].map((b) => ({
          process: Number(b.dataset.process), start: Number(b.dataset.start), end: Number(b.dataset.end),
        })),
        mode: s.querySelector('svg.gantt')?.dataset.mode,
      })),
      comparison: [...document.querySelectorAll('#comparison-table tbody tr')].map((tr) => ({
        discipline: tr.dataset.discipline, cells: cells(tr),
      })),
      messages: [...document.querySelectorAll('.message')].filter((m) => !m.hidden).map((m) => m.textContent),
    };
  });
}

const figure = (v) => (v === null ? undefined : v);

// A name as a message shows a token: at most 32 UTF-8 bytes, cut before a
// character that would not fit, then "…".
function shownName(name) {
  const bytes = new TextEncoder().encode(name);
  if (bytes.length <= 32) return name;
  let cut = 32;
  while ((bytes[cut] & 0xc0) === 0x80) --cut;
  return `${new TextDecoder().decode(bytes.subarray(0, cut))}…`;
}

// Every number of the page against the document.
function assertPageShows(shown, doc, where) {
  assert.equal(shown.sections.length, doc.sections.length, `${where}: sections`);
  doc.sections.forEach((s, i) => {
    const got = shown.sections[i];
    const w = `${where} ${s.discipline}`;
    assert.equal(got.discipline, s.discipline, w);
    assert.equal(got.title, s.title, w);
    assert.equal(got.rows.length, s.results.length, `${w}: rows`);
    // With priorities, their column follows the service's, and is checked
    // apart from the rest.
    const priority = doc.processes[0].priority !== undefined;
    s.results.forEach((r, k) => {
      const row = [...got.rows[k]];
      if (priority) {
        assert.equal(Number(row[3].text), r.priority, `${w} row ${k + 1} priority`);
        row.splice(3, 1);
      }
      const texts = row.map((c) => c.text);
      assert.deepEqual(
        [texts[0], ...texts.slice(1, 6).map(Number), Number(texts[7]), Number(texts[8])],
        [shownName(r.name), r.arrival, r.service, r.start, r.finish, r.turnaround, r.waiting, r.response],
        `${w} row ${k + 1}`);
      if (r.weighted === null) {
        assert.equal(texts[6], '-', `${w} row ${k + 1} weighted`);
      } else {
        assert.equal(Number(row[6].value), r.weighted, `${w} row ${k + 1} weighted`);
      }
    });
    const means = got.means.slice(priority ? 6 : 5).map((c) => (c.value === '' ? null : Number(c.value)));
    assert.deepEqual(means, [s.means.turnaround, s.means.weighted, s.means.waiting, s.means.response],
      `${w} means`);
    const row = shown.comparison[i];
    assert.equal(row.discipline, s.discipline, `${w} comparison`);
    assert.deepEqual(row.cells.slice(1).map((c) => (c.value === '' ? null : Number(c.value))),
      [s.means.turnaround, s.means.weighted, s.means.waiting, s.means.response], `${w} comparison`);
  });
}

// The comparison's figures as the console prints them (-s): the last four
// fields of each of its lines.
function assertComparisonAsText(shown, input, args, where) {
  const text = native([...args, '-s', '-e', 'utf-8'], input).out.split('\n');
  const start = text.findIndex((l) => l.startsWith('比较'));
  assert.ok(start >= 0, where);
  const lines = text.slice(start + 1).filter((l) => l !== '' && !l.startsWith('请输入'));
  const rows = lines.slice(lines.length - shown.comparison.length);
  shown.comparison.forEach((r, i) => {
    const printed = rows[i].split(/[ ：]+/).slice(-4);
    const figures = r.cells.slice(1).map((c) => c.text);
    // A "*" may stand in a gutter of its own.
    assert.deepEqual(figures, printed.map((f) => f.replace(/\s/g, '')), `${where} comparison ${i + 1}`);
  });
}

function nonEmptyRuns(section) {
  return expandRuns(section.runs).filter((b) => b.end > b.start);
}

// The default sections and slices, as the page opens with.
async function resetOptions(p) {
  const defaults = disciplines.filter((d) => d.default).map((d) => d.name);
  await p.evaluate((chosen) => {
    for (const box of document.querySelectorAll('#discipline-boxes input')) {
      box.checked = chosen.includes(box.value);
    }
    document.getElementById('quantum').value = '1';
    document.getElementById('levels').value = '1,2,3,4';
  }, defaults);
}

async function setInput(p, text) {
  return p.evaluate((t) => window.schedPage.setInput(t), text);
}

test('opens from file:// with the typical cycle, exactly as the console computes it', async () => {
  const shown = await readPage(page);
  const doc = nativeDocument(TYPICAL);
  assertPageShows(shown, doc, 'typical');
  assertComparisonAsText(shown, TYPICAL, [], 'typical');
  assert.deepEqual(shown.messages, []);
  doc.sections.forEach((s, i) => {
    assert.equal(shown.sections[i].mode, 'blocks', s.discipline);
    assert.deepEqual(shown.sections[i].blocks, nonEmptyRuns(s), `${s.discipline} blocks`);
  });
  // The headings are the console's own, as its statistics and comparison
  // print them.
  const text = native(['-s', '-e', 'utf-8'], TYPICAL).out.split('\n');
  const headingsAfter = (title) => text[text.indexOf(title) + 1].split(/ +/);
  const shownHeadings = await page.evaluate(() => ({
    results: [...document.querySelectorAll('section.discipline thead th')].slice(0, 9).map((th) => th.textContent),
    comparison: [...document.querySelectorAll('#comparison-table thead th')].map((th) => th.textContent),
  }));
  assert.deepEqual(shownHeadings.results, headingsAfter('统计：'));
  assert.deepEqual(shownHeadings.comparison, headingsAfter('比较：'));
  await page.evaluate(() => window.schedPage.fillAll());
  await page.screenshot({ path: screenshot, fullPage: true });
  assert.deepEqual(foreign, []);
});

function randomCycle(seed) {
  let state = seed;
  const next = (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return (state >>> 8) % n;
  };
  const count = 1 + next(9);
  const scale = next(3) === 0 ? Math.floor(1000000000 / count / 2) : 12;
  let text = `${count}\n`;
  for (let i = 0; i < count; ++i) {
    text += `P${i + 1} ${next(scale) - (scale > 20 ? 0 : 3)} ${next(4) === 0 ? 0 : 1 + next(scale)}\n`;
  }
  // Those without priorities, which these cycles do not give.
  const names = disciplines.filter((d) => !d.priority).map((d) => d.name);
  const chosen = names.filter(() => next(2) === 0);
  const levels = Array.from({ length: 1 + next(4) }, () => 1 + next(6)).join(',');
  return { text, chosen: chosen.length > 0 ? chosen : ['fcfs'], quantum: String(1 + next(5)), levels };
}

test('random cycles: every number equals the native --json, and small ones draw their runs', async () => {
  for (let seed = 1; seed <= 24; ++seed) {
    const c = randomCycle(seed);
    const args = [];
    if (hasDisciplineOptions && seed % 2 === 0) {
      args.push(`--disciplines=${c.chosen.join(',')}`, `--quantum=${c.quantum}`, `--quanta=${c.levels}`);
      await page.evaluate((chosen, q, levels) => {
        for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = chosen.includes(box.value);
        document.getElementById('quantum').value = q;
        document.getElementById('levels').value = levels;
      }, c.chosen, c.quantum, c.levels);
    } else {
      await resetOptions(page);
    }
    await setInput(page, c.text);
    const shown = await readPage(page);
    const where = `seed ${seed} ${args.join(' ')}\n${c.text}`;
    assert.deepEqual(shown.messages, [], where);
    const doc = nativeDocument(c.text, args);
    assertPageShows(shown, doc, where);
    assertComparisonAsText(shown, c.text, args, where);
    doc.sections.forEach((s, i) => {
      if (shown.sections[i].mode === 'blocks') {
        assert.deepEqual(shown.sections[i].blocks, nonEmptyRuns(s), `${where} ${s.discipline} blocks`);
      }
    });
  }
  assert.deepEqual(foreign, []);
});

test('a refused token shows the program\'s message beside its field', async () => {
  await resetOptions(page);
  await setInput(page, TYPICAL);
  const service = 'tr:nth-child(2) input[data-field="service"]';
  await page.click(service, { clickCount: 3 });
  await page.type(service, 'x6');
  const expected = native(['-e', 'utf-8'], '5\nA 0 3\nB 2 x6\nC 4 4\nD 6 5\nE 8 2\n').err.split('\n')[0];
  // The message for "x" alone shows while the "6" is still being typed:
  // wait for the one about the whole token.
  await page.waitForFunction((s, want) => {
    const box = document.querySelector(s).nextElementSibling;
    return box && !box.hidden && box.textContent === want;
  }, {}, service, expected);
  const beside = await page.$eval(service, (i) => ({
    message: i.nextElementSibling.textContent, invalid: i.getAttribute('aria-invalid'),
  }));
  assert.equal(beside.message, expected);
  assert.equal(beside.invalid, 'true');
  assert.equal(await page.$$eval('#sections > *', (s) => s.length), 0);
  // A negative service, refused after the list: beside that service too.
  await setInput(page, '2\nA 0 3\nB 1 -2\n');
  assert.equal(await page.$eval(service, (i) => i.nextElementSibling.textContent),
    native(['-e', 'utf-8'], '2\nA 0 3\nB 1 -2\n').err.split('\n')[0]);
  if (hasDisciplineOptions) {
    // An option's value refused: its line beside its field.
    await setInput(page, TYPICAL);
    await page.click('#quantum', { clickCount: 3 });
    await page.type('#quantum', '0');
    await page.waitForFunction(() => !document.getElementById('quantum-message').hidden);
    assert.equal(await page.$eval('#quantum-message', (m) => m.textContent),
      native(['-e', 'utf-8', '--quantum=0'], TYPICAL).err.split('\n')[0]);
    await resetOptions(page);
  }
});

test('a priority discipline brings the priority column', async () => {
  await resetOptions(page);
  await setInput(page, TYPICAL);
  const visible = () => page.$eval('#process-table thead .priority-column',
    (th) => getComputedStyle(th).display !== 'none');
  assert.equal(await visible(), false);
  // By keyboard: focus the box and press the space bar.
  await page.focus('#d-prio');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.body.classList.contains('with-priority'));
  assert.equal(await visible(), true);
  if (hasDisciplineOptions) {
    const input = '5\nA 0 3 3\nB 2 6 1\nC 4 4 2\nD 6 5 5\nE 8 2 4\n';
    await setInput(page, input);
    const args = ['--disciplines=mlfq,sjf,fcfs,rr,frr,prio'];
    assertPageShows(await readPage(page), nativeDocument(input, args), 'priorities');
  }
  await page.focus('#d-prio');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => !document.body.classList.contains('with-priority'));
});

test('rows are added and removed with the keyboard alone', async () => {
  await resetOptions(page);
  await setInput(page, TYPICAL);
  await page.focus('#add-row');
  await page.keyboard.press('Enter');
  const rows = await page.$$eval('#process-table tbody tr', (r) => r.length);
  assert.equal(rows, 6);
  const focused = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  assert.equal(focused, '第6个进程的进程名');
  assert.equal(await page.$$eval('#sections > *', (s) => s.length), 5);
  await page.focus('tr:nth-child(6) .remove');
  await page.keyboard.press('Enter');
  assert.equal(await page.$$eval('#process-table tbody tr', (r) => r.length), 5);
});

// Two frames: what the page redraws at the next one is drawn.
const twoFrames = (p) => p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test('after every kind of edit the figures are the console\'s, and a refusal names its row as renumbered', async () => {
  const p = await openPage(1280);
  const shows = async (input, args, where) => assertPageShows(await readPage(p), nativeDocument(input, args), where);
  const cell = (row, f) => `#process-table tbody tr:nth-child(${row}) input[data-field="${f}"]`;
  const type = async (row, f, text) => {
    await p.click(cell(row, f), { clickCount: 3 });
    await p.keyboard.type(text);
    await twoFrames(p);
  };
  const said = async () => (await shownMessages(p)).map((m) => [m.row, m.field, m.text]);
  const refusal = (input) => native(['-e', 'utf-8'], input).err.split('\n')[0];
  await setInput(p, TYPICAL);
  await type(5, 'service', '7');
  await shows('5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 7\n', [], 'typed');
  await p.click('#add-row');
  await shows('6\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 7\nP6 8 1\n', [], 'added');
  await p.click('#process-table tbody tr:nth-child(2) .remove');
  await shows('5\nA 0 3\nC 4 4\nD 6 5\nE 8 7\nP6 8 1\n', [], 'deleted');
  // A refused cell's message names its row and follows its row's name: a
  // row deleted before it renumbers it, and a full-width digit in the name
  // asks for half-width input, as the console does.
  await type(4, 'arrival', 'x');
  assert.deepEqual(await said(), [[4, 'arrival', refusal('4\nA 0 3\nC 4 4\nD 6 5\nE x 7\n')]]);
  await p.click('#process-table tbody tr:nth-child(1) .remove');
  assert.deepEqual(await said(), [[3, 'arrival', refusal('3\nC 4 4\nD 6 5\nE x 7\n')]]);
  await type(3, 'name', 'E１');
  assert.deepEqual(await said(), [[3, 'arrival', refusal('3\nC 4 4\nD 6 5\nE１ x 7\n')]]);
  await type(3, 'arrival', '8');
  await shows('4\nC 4 4\nD 6 5\nE１ 8 7\nP6 8 1\n', [], 'mended');
  // The options: every discipline ticked, priorities among them, then a quantum.
  for (const d of disciplines) if (!d.default) await p.click(`#d-${d.name}`);
  await twoFrames(p);
  await shows('4\nC 4 4 0\nD 6 5 0\nE１ 8 7 0\nP6 8 1 0\n', ['-d', 'all'], 'ticked');
  await type(1, 'priority', '3');
  await p.click('#quantum', { clickCount: 3 });
  await p.keyboard.type('2');
  await twoFrames(p);
  await shows('4\nC 4 4 3\nD 6 5 0\nE１ 8 7 0\nP6 8 1 0\n', ['-d', 'all', '-q', '2'], 'quantum');
  const pasted = '3\nX 0 1 2\nY 1 2 1\nZ 2 3 0\n';
  await p.$eval('#paste', (box, text) => {
    box.value = text;
    box.dispatchEvent(new Event('input', { bubbles: true }));
  }, pasted);
  await twoFrames(p);
  await shows(pasted, ['-d', 'all', '-q', '2'], 'pasted');
  assert.deepEqual(await said(), []);
  await p.close();
});

test('a run\'s answer holds no trace: a section\'s is asked for when it is opened, and is the console\'s', async () => {
  const p = await openPage(1280);
  await tickAll(p);
  const input = '5\nA 0 3 1\nB 2 6 2\nC 4 4 3\nD 6 5 4\nE 8 2 5\n';
  await setInput(p, input);
  const answer = () => p.evaluate(() => {
    const { answer: a, traces } = window.schedPage.state;
    return { traces: a.traces, labels: a.traceLabels, inSections: a.documents[0].sections.filter((s) => 'trace' in s).length,
      asked: Object.keys(traces) };
  });
  assert.deepEqual(await answer(), { traces: [], labels: [], inSections: 0, asked: [] });
  const k = await p.evaluate(() => window.schedPage.state.answer.documents[0].sections.findIndex((s) => s.discipline === 'rr'));
  await p.evaluate(() => window.schedPage.fillAll());
  await p.$eval(`details.trace[data-section="${k}"]`, (d) => { d.open = true; });
  await p.waitForSelector(`details.trace[data-section="${k}"] .trace-lines li`);
  assert.deepEqual(await answer(), { traces: [], labels: [], inSections: 0, asked: [String(k)] });
  const entries = await p.evaluate((i) => window.schedPage.state.traces[i].entries, k);
  assert.deepEqual(entries, nativeDocument(input, ['-d', 'all', '-x']).sections[k].trace);
  await p.close();
});

test('pasted console input fills the table; the copy button gives the console report; a chart saves as SVG', async () => {
  await resetOptions(page);
  await page.click('#paste-box summary');
  await page.focus('#paste');
  await page.keyboard.type('3\nX 0 1\nY 1 2\n');
  await page.keyboard.type('Z 2 3');
  await page.waitForFunction(() => document.querySelectorAll('#process-table tbody tr').length === 3 &&
    document.querySelector('tr:nth-child(3) input[data-field="service"]').value === '3');
  // The redraw comes with the next frame.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const input = '3\nX 0 1\nY 1 2\nZ 2 3\n';
  assertPageShows(await readPage(page), nativeDocument(input), 'pasted');
  // The clipboard is stood in for, as headless chromium has none for file://.
  await page.evaluate(() => {
    navigator.clipboard.writeText = async (text) => { window.copiedReport = text; };
  });
  await page.click('#copy-report');
  await page.waitForFunction(() => window.copiedReport !== undefined);
  const report = native(['-s', '-e', 'utf-8'], input).out.split('\n')
    .filter((l) => !l.startsWith('请输入')).join('\n');
  assert.equal(await page.evaluate(() => window.copiedReport), report);
  await page.evaluate(() => {
    HTMLAnchorElement.prototype.click = function saved() { window.saved = { href: this.href, file: this.download }; };
  });
  await page.click('section.discipline[data-discipline="sjf"] .download');
  const saved = await page.evaluate(() => window.saved);
  assert.equal(saved.file, '短作业优先.svg');
  const svg = decodeURIComponent(saved.href.replace(/^data:image\/svg\+xml;charset=utf-8,/, ''));
  assert.match(svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
  assert.equal((svg.match(/<g class="block"/g) ?? []).length, 3);
  await page.click('#paste-box summary');
  assert.deepEqual(foreign, []);
});

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Redraws of each input in turn, so that a change in the machine's load
// falls on both alike; each input warmed up first. The medians.
async function timeRedraws(p, inputs, rounds = 21) {
  const times = inputs.map(() => []);
  for (let round = -5; round < rounds; ++round) {
    for (let i = 0; i < inputs.length; ++i) {
      await setInput(p, inputs[i]);  // a new table, laid out by its first draw
      const ms = await p.evaluate(() => window.schedPage.redraw());
      if (round >= 0) times[i].push(ms);
    }
  }
  return times.map(median);
}

test('100 processes at times up to 10^9 redraw within 3 times the typical cycle', async () => {
  let big = '100\n';
  for (let i = 0; i < 100; ++i) {
    big += `P${i + 1} ${i * 10000000} ${1 + ((i * 7919 * 104729) % 20000000)}\n`;
  }
  await resetOptions(page);
  const [typical, large] = await timeRedraws(page, [TYPICAL, big]);
  const shown = await readPage(page);
  assertPageShows(shown, nativeDocument(big), 'large');
  assert.ok(shown.sections.every((s) => s.mode === 'shares'), 'drawn per pixel column');
  console.log(`redraw: typical cycle ${typical.toFixed(2)} ms, 100 processes at 10^9 ${large.toFixed(2)} ms, ` +
    `ratio ${(large / typical).toFixed(2)}`);
  assert.ok(large <= 3 * typical, `${large} ms against ${typical} ms`);
});

test('fits 360 pixels without scrolling sideways', async () => {
  const narrow = await openPage(360);
  await narrow.evaluate(() => window.schedPage.fillAll());
  const overflow = await narrow.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(overflow <= 360, `page is ${overflow} px wide`);
  await narrow.screenshot({ path: resolve(dirname(pagePath), 'sched-compare-360.png'), fullPage: true });
  await narrow.close();
  assert.deepEqual(foreign, []);
});

// What the page shows under each field, and elsewhere, in the page's order.
async function shownMessages(p) {
  return p.evaluate(() => [...document.querySelectorAll('.message')].filter((m) => !m.hidden).map((m) => {
    const input = m.closest('td')?.querySelector('input');
    return { field: input?.dataset.field ?? m.id, row: input ? input.closest('tr').rowIndex : 0, text: m.textContent };
  }));
}

async function setCells(p, rows) {
  await p.evaluate((r) => {
    const body = document.querySelector('#process-table tbody');
    window.schedPage.setInput(r.map((row) => row.map(() => 'x').join(' ')).join('\n'));
    [...body.rows].forEach((tr, i) => {
      ['name', 'arrival', 'service'].forEach((f, k) => { tr.querySelector(`[data-field="${f}"]`).value = r[i][k]; });
    });
    window.schedPage.redraw();
  }, rows);
}

const sectionCount = (p) => p.$$eval('#sections > *', (s) => s.length);

test('a wrong cell is refused under it, each kind with its own message, all at once in row order', async () => {
  const p = await openPage(1280);
  const widths = () => p.$$eval('#process-table thead th', (th) => th.map((h) => h.getBoundingClientRect().width));
  const before = await widths();
  await setCells(p, [
    ['A B', '0', '3'], ['B', '0\t1', '6'], ['C', '4', '3 1 Z 0 5'], ['D\u0001', 'x', '5'],
    ['E\u007f', '8', '2'], ['F\uD800', '1', '1'], ['G\u0000H', '1', '1'], ['H', '', '1'],
  ]);
  const shown = await shownMessages(p);
  const blank = '进程名不能含空格或控制字符。';
  assert.deepEqual(shown, [
    { field: 'name', row: 1, text: blank },
    { field: 'arrival', row: 2, text: '第2个进程的到达时间只能填一个整数，读到的是“0\\x091”。' },
    { field: 'service', row: 3, text: '第3个进程的服务时间只能填一个整数，读到的是“3 1 Z 0 5”。' },
    { field: 'name', row: 4, text: blank },
    { field: 'arrival', row: 4, text: native(['-e', 'utf-8'], '4\nA 0 3\nB 0 1\nC 4 3\nD x 5\n').err.split('\n')[0] },
    { field: 'name', row: 5, text: blank },
    { field: 'name', row: 6, text: blank },
    { field: 'name', row: 7, text: blank },
    { field: 'arrival', row: 8, text: '请填写第8个进程的到达时间。' },
  ]);
  assert.equal(await sectionCount(p), 0, 'no result beside a refusal');
  assert.deepEqual(await widths(), before, 'no column widened by its messages');
  await p.screenshot({ path: resolve(dirname(pagePath), 'sched-compare-refusals.png'), fullPage: true });
  // The table as a whole: each negative service under its cell.
  await setCells(p, [['A', '0', '3'], ['B', '1', '-2'], ['C', '2', '-1']]);
  assert.deepEqual((await shownMessages(p)).map((m) => [m.row, m.field]), [[2, 'service'], [3, 'service']]);
  assert.equal((await shownMessages(p))[1].text, native(['-e', 'utf-8'], '2\nA 0 3\nC 2 -1\n').err.split('\n')[0]
    .replace('第2个', '第3个'));
  const narrow = await openPage(360);
  await setCells(narrow, [['A B', '0', '3 1'], ['B', 'x', '6']]);
  assert.equal((await shownMessages(narrow)).length, 3);
  const overflow = await narrow.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(overflow <= 360, `page is ${overflow} px wide`);
  await narrow.screenshot({ path: resolve(dirname(pagePath), 'sched-compare-refusals-360.png'), fullPage: true });
  await narrow.close();
  await p.close();
});

test('no discipline ticked says so, not the console\'s unknown name', async () => {
  const p = await openPage();
  await p.evaluate(() => {
    for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = false;
    window.schedPage.redraw();
  });
  assert.deepEqual((await shownMessages(p)).map((m) => m.text), ['请至少选择一种调度算法。']);
  assert.equal(await sectionCount(p), 0);
  await p.close();
});

test('pastes split at blanks, or at commas and semicolons half- or full-width, and say how many were read', async () => {
  const p = await openPage();
  const cases = [
    ['A,0,3\nB;2;6\nC，4，4\nD；6；5\n', [['A', '0', '3'], ['B', '2', '6'], ['C', '4', '4'], ['D', '6', '5']]],
    ['2\nA 0 3\nB\t2 6\n', [['A', '0', '3'], ['B', '2', '6']]],
    ['A 0\n3 B 2 6', [['A', '0', '3'], ['B', '2', '6']]],  // as the console reads tokens
    ['A,B 0 3', [['A,B', '0', '3']]],  // a blank: commas are the name's
  ];
  for (const [text, rows] of cases) {
    await setInput(p, text);
    const got = await p.evaluate(() => [...document.querySelectorAll('#process-table tbody tr')].map((tr) =>
      ['name', 'arrival', 'service'].map((f) => tr.querySelector(`[data-field="${f}"]`).value)));
    assert.deepEqual(got, rows, JSON.stringify(text));
    assert.equal(await p.$eval('#paste-status', (s) => s.textContent), `已读入${rows.length}个进程。`);
  }
  await p.close();
});

test('a paste with priorities before a priority discipline is ticked is refused, and read again when one is', async () => {
  const p = await openPage();
  const rows = (q) => q.$$eval('#process-table tbody tr', (trs) => trs.map((tr) =>
    ['name', 'arrival', 'service', 'priority'].map((f) => tr.querySelector(`[data-field="${f}"]`).value)));
  const status = (q) => q.$eval('#paste-status', (s) => s.textContent);
  // A priority exercise as the console hands it out: the count, then four to a line.
  const problem = native(['-r', '7', '-d', 'prio', '--problem', '-e', 'utf-8'], '').out;
  const given = problem.trim().split('\n').slice(1).map((l) => l.split(' '));
  const typical = await rows(p);
  const paste = async (q, text) => q.evaluate((t) => {
    const box = document.getElementById('paste');
    box.value = t;
    box.dispatchEvent(new Event('input', { bubbles: true }));
  }, text);
  await paste(p, problem);
  assert.equal(await status(p), '第2行有4项：要输入优先级请先选择 prio 或 pprio。');
  assert.deepEqual(await rows(p), typical, 'the table as it was');
  // Ticking prio reads the same paste again, with priorities.
  await p.click('#d-prio');
  await p.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  assert.deepEqual(await rows(p), given);
  assert.equal(await status(p), '已读入5个进程。');
  const shown = await readPage(p);
  assert.deepEqual(shown.messages, []);
  assert.equal(shown.sections.find((s) => s.discipline === 'prio').rows.length, 5);
  // Without a priority discipline the line is refused wherever it stands,
  // and the first such line is named.
  await p.click('#d-prio');
  await paste(p, 'A 0 3\nB 2 6\n\nC 4 4 1\nD 6 5 2\n');
  assert.equal(await status(p), '第4行有4项：要输入优先级请先选择 prio 或 pprio。');
  // A table edited after the paste stands when prio is ticked.
  await p.type('#process-table tbody tr:first-child input[data-field="name"]', 'x');
  const edited = await rows(p);
  await p.click('#d-prio');
  await p.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  assert.deepEqual(await rows(p), edited);
  await p.close();
});

test('a paste of 10,000 lines is refused at once with the program\'s count message', async () => {
  const p = await openPage();
  const lines = Array.from({ length: 10000 }, (_, i) => `P${i} ${i} 3`).join('\n');
  const rowsBefore = await p.$$eval('#process-table tbody tr', (r) => r.length);
  const ms = await p.evaluate((t) => {
    const started = performance.now();
    const box = document.getElementById('paste');
    box.value = t;
    box.dispatchEvent(new Event('input', { bubbles: true }));
    return performance.now() - started;
  }, lines);
  console.log(`paste of 10,000 lines: ${ms.toFixed(1)} ms`);
  assert.ok(ms < 1000, `${ms} ms`);
  assert.equal(await p.$eval('#paste-status', (s) => s.textContent),
    native(['-e', 'utf-8'], '10000\n').err.split('\n')[0]);
  assert.equal(await p.$$eval('#process-table tbody tr', (r) => r.length), rowsBefore);
  await p.close();
});

test('a failed engine call clears the results and says so; the next edit is answered by a fresh engine', async () => {
  const p = await openPage();
  await p.evaluate(() => { window.schedPage.trapNextCall(); window.schedPage.redraw(); });
  assert.deepEqual((await shownMessages(p)).map((m) => m.text), ['计算失败，结果已清除；请修改输入后重试。']);
  assert.equal(await sectionCount(p), 0);
  await p.evaluate(() => window.schedPage.whenReady());
  const input = '5\nA 0 4\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n';
  await setInput(p, input);
  assertPageShows(await readPage(p), nativeDocument(input), 'after the failure');
  await p.close();
});

// Names of `bytes` ASCII bytes, one letter each.
function longNames(count, bytes) {
  return Array.from({ length: count }, (_, i) => String.fromCharCode(97 + (i % 26)).repeat(bytes - 3) + String(100 + i));
}

async function timedRedraw(p, input) {
  await setInput(p, input);
  return p.evaluate(() => {
    const started = performance.now();
    window.schedPage.redraw();
    window.schedPage.fillAll();
    void document.body.offsetHeight;
    const ms = performance.now() - started;
    const svg = [...document.querySelectorAll('svg.gantt, svg.means')].reduce((n, s) => n + s.outerHTML.length, 0);
    return { ms, svg };
  });
}

async function tickAll(p) {
  await p.evaluate(() => {
    for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = true;
  });
}

test('long names: 8 and 100 rows of 65,536-byte names answer and draw in bounded time and size', async () => {
  const p = await openPage(1280);
  await tickAll(p);
  const eight = longNames(8, 65536);
  const input8 = `8\n${eight.map((n, i) => `${n} ${i} 100 ${i}`).join('\n')}\n`;
  const small = await timedRedraw(p, input8);
  const args = ['-d', 'all'];
  assertPageShows(await readPage(p), nativeDocument(input8, args), '8 long names');
  const hundred = longNames(100, 65536);
  const input100 = `100\n${hundred.map((n, i) => `${n} ${i * 7} ${1 + (i % 9)} ${i % 5}`).join('\n')}\n`;
  const large = await timedRedraw(p, input100);
  console.log(`long names, all ten disciplines at 1280 px: 8 rows ${small.ms.toFixed(0)} ms, ${small.svg} bytes of SVG; ` +
    `100 rows ${large.ms.toFixed(0)} ms, ${large.svg} bytes of SVG`);
  assert.ok(small.ms < 1000, `8 rows: ${small.ms} ms`);
  assert.ok(small.svg < 2000000, `8 rows: ${small.svg} bytes of SVG`);
  assert.ok(large.ms < 3000, `100 rows: ${large.ms} ms`);
  // Cut where shown, whole on demand in its results cell's tip.
  const cell = await p.$eval('section.discipline tbody th.name', (th) => {
    th.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
    return { text: th.textContent, tip: th.title.length };
  });
  assert.equal(cell.text, `${'a'.repeat(32)}…`);
  assert.equal(cell.tip, 65536);
  await p.close();
});

test('the reproductions: a 1,400,000-character line, 20 rows of 65,536-byte names, all ten at 2^31 - 1', async () => {
  const p = await openPage();
  await resetOptions(p);
  await setInput(p, `A 0 3\nB 2 6\n${'x'.repeat(1400000)} 4 4`);
  assert.deepEqual((await shownMessages(p)).map((m) => m.text), ['进程名过长：第3个进程的名字超过65536字节，请重新输入。']);
  assert.equal(await sectionCount(p), 0, 'never the old answer');
  // Then A's service 4: the right answer.
  const typed = '5\nA 0 4\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n';
  await setInput(p, typed);
  assertPageShows(await readPage(p), nativeDocument(typed), 'after the long line');
  const twenty = longNames(20, 65536);
  const input20 = `20\n${twenty.map((n, i) => `${n} ${i} 3`).join('\n')}\n`;
  await setInput(p, input20);
  assert.deepEqual(await shownMessages(p), []);
  assertPageShows(await readPage(p), nativeDocument(input20), '20 long names');
  await tickAll(p);
  const edge = '2\nA 0 2147483644 1\nB 0 1 2\n';
  await setInput(p, edge);
  assert.deepEqual(await shownMessages(p), []);
  assertPageShows(await readPage(p), nativeDocument(edge, ['-d', 'all']), 'all ten at the bound');
  await setInput(p, '2\nA 0 2147483645 1\nB 0 1 2\n');
  assert.deepEqual((await shownMessages(p)).map((m) => m.field), ['count-message']);
  await p.close();
});

test('a text of more than 16 MiB is refused before the engine is called', async () => {
  const p = await openPage();
  await p.evaluate(() => {
    const name = document.querySelector('#process-table tbody input[data-field="name"]');
    name.value = 'n'.repeat(17 * 1024 * 1024);
    window.schedPage.redraw();
  });
  assert.deepEqual((await shownMessages(p)).map((m) => m.text), ['输入太长（超过16 MiB），没有计算。']);
  assert.equal(await sectionCount(p), 0);
  await p.close();
});

test('markup in a name stays text in every table, chart and tip', async () => {
  const p = await openPage();
  const name = '<img/src=x/onerror=window.hit=1>&"\'';
  const input = `2\n${name} 0 3\nB 1 2\n`;
  await setInput(p, input);
  await p.evaluate(() => window.schedPage.fillAll());
  const seen = await p.evaluate(() => ({
    images: document.querySelectorAll('#sections img, #comparison img').length,
    hit: window.hit,
    cell: document.querySelector('section.discipline tbody th.name').textContent,
    label: document.querySelector('svg.gantt .lane-name + .lane-name')?.textContent,
  }));
  assert.equal(seen.images, 0);
  assert.equal(seen.hit, undefined);
  assert.equal(seen.cell, shownName(name));
  assertPageShows(await readPage(p), nativeDocument(input), 'markup in a name');
  await p.close();
});

// The native -x blocks, section by section: the lines after each 调度过程：.
function nativeTraces(input, args = []) {
  const out = native([...args, '-x', '-e', 'utf-8'], input).out.split('\n');
  const blocks = [];
  for (let i = 0; i < out.length; ++i) {
    if (out[i] !== '调度过程：') continue;
    const lines = [];
    while (out[i + 1]?.startsWith('时刻 ')) lines.push(out[++i]);
    blocks.push(lines);
  }
  return blocks;
}

// Opens every section's trace and reads its lines.
async function openTraces(p) {
  await p.evaluate(() => window.schedPage.fillAll());
  await p.$$eval('details.trace', (all) => { for (const d of all) d.open = true; });
  await p.waitForFunction(() => [...document.querySelectorAll('details.trace .trace-body')]
    .every((b) => b.dataset.built === 'yes'));
  return p.$$eval('details.trace', (all) => all.map((d) => [...d.querySelectorAll('.trace-lines li')].map((li) => li.textContent)));
}

// The current step of section i: its index, the marked line, the cursor's x,
// the boxes drawn and what the live region says.
async function traceState(p, i) {
  return p.evaluate((index) => {
    const d = document.querySelectorAll('details.trace')[index];
    const cursor = document.querySelector(`#gantt-${index} line.trace-cursor`);
    return {
      step: Number(d.dataset.step),
      selected: [...d.querySelectorAll('.trace-lines li[aria-selected="true"]')].map((li) => Number(li.dataset.step)),
      active: d.querySelector('.trace-lines').getAttribute('aria-activedescendant'),
      x: cursor ? Number(cursor.getAttribute('x1')) : null,
      boxes: [...d.querySelectorAll('.ready .box')].map((b) => Number(b.dataset.process)),
      live: d.querySelector('.trace-live').textContent,
    };
  }, i);
}

test('the trace: each section\'s lines are the native -x, for the typical cycle and random ones', async () => {
  await resetOptions(page);
  await setInput(page, TYPICAL);
  assert.deepEqual(await openTraces(page), nativeTraces(TYPICAL), 'typical');
  for (let seed = 30; seed <= 41; ++seed) {
    const c = randomCycle(seed);
    const args = [];
    if (hasDisciplineOptions && seed % 2 === 0) {
      args.push(`--disciplines=${c.chosen.join(',')}`, `--quantum=${c.quantum}`, `--quanta=${c.levels}`);
      await page.evaluate((chosen, q, levels) => {
        for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = chosen.includes(box.value);
        document.getElementById('quantum').value = q;
        document.getElementById('levels').value = levels;
      }, c.chosen, c.quantum, c.levels);
    } else {
      await resetOptions(page);
    }
    await setInput(page, c.text);
    assert.deepEqual(await openTraces(page), nativeTraces(c.text, args), `seed ${seed} ${args.join(' ')}\n${c.text}`);
  }
  await resetOptions(page);
  await setInput(page, TYPICAL);
});

// A figure exactly half-way between two hundredths is shown rounded up, as
// by hand: 17/8 and 217/200 in a table, a mean of 2.275 and the comparison,
// HRRN's ratios 17/8, 209/200 and 217/200 in its trace.
test('ties are shown rounded half up in the tables, the comparison and the trace', async () => {
  const choose = (chosen) => page.evaluate((c) => {
    for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = c.includes(box.value);
  }, chosen);
  await choose(['fcfs', 'hrrn']);
  await setInput(page, '3\nA 0 9\nB 0 8\nC 0 200\n');
  const shown = await readPage(page);
  assert.deepEqual(shown.sections[0].rows.map((r) => r[6].text), ['1.00', '2.13', '1.09']);
  const hrrn = (await openTraces(page))[1];
  assert.equal(hrrn[1], '时刻 9：就绪（响应比）B (9+8)/8=2.13，C (9+200)/200=1.05；B 运行 8，完成');
  assert.equal(hrrn[2], '时刻 17：就绪（响应比）C (17+200)/200=1.09；C 运行 200，完成');
  await choose(['fcfs']);
  await setInput(page, '2\nA 0 51\nB 0 20\n');
  const mean = await readPage(page);
  assert.deepEqual(mean.sections[0].means.slice(5).map((c) => c.text), ['61.00', '2.28', '25.50', '25.50']);
  assert.deepEqual(mean.comparison[0].cells.slice(1).map((c) => c.text.replace(/\s/g, '')), ['61.00*', '2.28*', '25.50*', '25.50*']);
  await resetOptions(page);
  await setInput(page, TYPICAL);
});

// The catalog's texts by their identifiers, as core/texts.def writes them.
function catalog() {
  const texts = {};
  for (const [, id, text] of readFileSync(resolve(root, 'core/texts.def'), 'utf8').matchAll(/^TEXT\((\w+), "([^"]*)"\)$/gm)) {
    texts[id] = text;
  }
  return texts;
}

// The ready set of a native -x line as rows of boxes: per row the level's
// name (a queue and the candidates have none), and per box the name and the
// key the line writes after it.
function readyRows(line) {
  const end = line.indexOf('；');
  if (end < 0) return [];
  const ready = line.slice(line.indexOf('：') + 1, end);
  const queue = '就绪队列 ';
  if (ready.startsWith(queue)) {
    return [{ level: null, boxes: ready.slice(queue.length).split(' ').map((name) => ({ name, key: null })) }];
  }
  if (ready.startsWith('第')) {
    return ready.split('，').map((part) => {
      const [level, ...names] = part.split(' ');
      return { level, boxes: names.map((name) => ({ name, key: null })) };
    });
  }
  return [{ level: null, boxes: ready.slice(ready.indexOf('）') + 1).split('，').map((c) => {
    const blank = c.indexOf(' ');
    return { name: c.slice(0, blank), key: c.slice(blank + 1) };
  }) }];
}

test('the trace\'s labels are the catalog\'s, and its boxes are labelled as the native -x line', async () => {
  const texts = catalog();
  const p = await openPage();
  const cases = [
    { chosen: disciplines.filter((d) => !d.priority).map((d) => d.name), input: TYPICAL },
    { chosen: ['prio', 'pprio'], input: '5\nA 0 3 2\nB 2 6 -1\nC 4 4 3\nD 6 5 1\nE 8 2 0\n' },
    { chosen: ['mlfq', 'hrrn'], input: '3\nA 0 0\nB 0 250\nC 3 1000000000\n' },
  ];
  for (const c of cases) {
    await p.evaluate((chosen) => {
      for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = chosen.includes(box.value);
    }, c.chosen);
    await setInput(p, c.input);
    const lines = await openTraces(p);
    const expected = nativeTraces(c.input, [`--disciplines=${c.chosen.join(',')}`]);
    assert.deepEqual(lines, expected, c.chosen.join(','));
    const shown = await p.$$eval('details.trace', (all) => all.map((d) => ({
      summary: d.querySelector('summary').textContent,
      list: d.querySelector('.trace-lines').getAttribute('aria-label'),
      group: d.querySelector('.trace-steps').getAttribute('aria-label'),
      buttons: [...d.querySelectorAll('button.step')].map((b) => b.textContent),
      steps: [...d.querySelectorAll('.trace-lines li')].map((li) => {
        li.click();
        return [...d.querySelectorAll('.ready .ready-row')].map((row) => ({
          level: row.querySelector('.level')?.textContent ?? null,
          boxes: [...row.querySelectorAll('.box')].map((b) => ({
            name: b.firstChild.textContent, key: b.querySelector('small')?.textContent ?? null,
          })),
        }));
      }),
    })));
    shown.forEach((section, i) => {
      const where = `${c.chosen.join(',')}: section ${i}`;
      assert.equal(section.summary, texts.PAGE_TRACE, where);
      assert.equal(section.list, texts.PAGE_TRACE, where);
      assert.equal(section.group, texts.PAGE_TRACE_STEPS, where);
      assert.deepEqual(section.buttons, [texts.PAGE_STEP_BACK, texts.PAGE_STEP_ON], where);
      assert.deepEqual(section.steps, expected[i].map(readyRows), where);
    });
  }
  await p.close();
});

// A catalog's text with its %0, %1 ... filled in.
function filled(text, ...slots) {
  return text.replace(/%(\d)/g, (whole, n) => String(slots[Number(n)]));
}

test('every word the page puts beside the engine\'s figures is the catalog\'s text', async () => {
  const texts = catalog();
  const p = await openPage();
  await resetOptions(p);
  await setInput(p, TYPICAL);
  await p.evaluate(() => window.schedPage.fillAll());
  const shown = await p.evaluate(() => {
    const first = document.querySelector('section.discipline');
    const gantt = first.querySelector('svg.gantt');
    return {
      title: first.querySelector('h2').firstChild.textContent.trim(),
      cell: document.querySelector('#process-table tbody tr:nth-child(2) [data-field="service"]').getAttribute('aria-label'),
      remove: [...document.querySelectorAll('#process-table tbody tr:nth-child(2) .remove')]
        .map((b) => [b.textContent, b.getAttribute('aria-label')])[0],
      removeHeading: document.getElementById('remove-heading').textContent,
      headings: ['input-title', 'disciplines-legend', 'comparison-title'].map((id) => document.getElementById(id).textContent),
      caption: first.querySelector('table.results caption').textContent,
      downloads: [...document.querySelectorAll('button.download')].map((b) => [b.textContent, b.dataset.file]),
      gantt: gantt.getAttribute('aria-label'),
      processor: gantt.querySelector('.lane-name').textContent,
      laneTip: gantt.querySelector('rect.wait title').textContent,
      runTip: gantt.querySelector('g.block title').textContent,
      means: document.querySelector('svg.means').getAttribute('aria-label'),
      meanTip: document.querySelector('svg.means g title').textContent,
      sections: [...document.querySelectorAll('section.discipline h2')].length,
    };
  });
  assert.equal(shown.cell, filled(texts.PAGE_CELL, 2, texts.SERVICE_FIELD));
  assert.deepEqual(shown.remove, [texts.PAGE_REMOVE, filled(texts.PAGE_REMOVE_PROCESS, 2)]);
  assert.equal(shown.removeHeading, texts.PAGE_REMOVE);
  assert.deepEqual(shown.headings, [texts.HEADING_NAME, texts.HEADING_DISCIPLINE, texts.COMPARISON_TITLE]);
  assert.equal(shown.caption, filled(texts.PAGE_RESULTS_FINISHED, shown.title));
  // The comparison's two buttons, then each section's two.
  assert.deepEqual(shown.downloads.slice(0, 2), [[texts.PAGE_DOWNLOAD_SVG, `${texts.COMPARISON_TITLE}.svg`],
    [texts.PAGE_DOWNLOAD_PNG, `${texts.COMPARISON_TITLE}.png`]]);
  assert.deepEqual(shown.downloads.slice(2, 4), [[texts.PAGE_DOWNLOAD_SVG, `${shown.title}.svg`],
    [texts.PAGE_DOWNLOAD_PNG, `${shown.title}.png`]]);
  assert.equal(shown.downloads.length, 2 + 2 * shown.sections);
  assert.equal(shown.gantt, filled(texts.PAGE_GANTT, shown.title));
  assert.equal(shown.processor, texts.PAGE_PROCESSOR);
  // The first section is mlfq's: A arrives at 0, needs 3 and runs first,
  // from 0 to 3 in one block.
  assert.equal(shown.laneTip, filled(texts.PAGE_LANE_TIP, 'A', 0, 3, 3));
  assert.equal(shown.runTip, filled(texts.PAGE_RUN_TIP, 'A', 0, 3));
  assert.equal(shown.means, texts.PAGE_MEANS_CHART);
  assert.match(shown.meanTip, new RegExp(`^${filled(texts.PAGE_MEAN_TIP, shown.title, '[0-9.]+\\*?')}$`));
  // In input order the caption says so. A change redraws at the next frame,
  // so the redraw is asked for at once rather than raced.
  await p.click('#input-order');
  await p.evaluate(() => window.schedPage.redraw());
  await p.evaluate(() => window.schedPage.fillAll());
  assert.equal(await p.$eval('section.discipline table.results caption', (c) => c.textContent),
    filled(texts.PAGE_RESULTS_TYPED, shown.title));
  await p.click('#input-order');
  await p.evaluate(() => window.schedPage.redraw());
  // A copy said done, and one left in a box for Ctrl+C, named for what it holds.
  await p.evaluate(() => { navigator.clipboard.writeText = async () => {}; });
  await p.click('#copy-report');
  await p.waitForFunction(() => document.getElementById('copy-status').textContent !== '');
  assert.equal(await p.$eval('#copy-status', (s) => s.textContent), texts.PAGE_COPIED);
  await p.evaluate(() => { navigator.clipboard.writeText = async () => { throw new Error('no clipboard'); }; });
  for (const [button, status, name] of [['#copy-report', '#copy-status', texts.PAGE_REPORT],
    ['#copy-link', '#link-status', texts.PAGE_LINK]]) {
    await p.click(button);
    await p.waitForFunction((s) => document.querySelector(`${s} textarea`) !== null, {}, status);
    const left = await p.$eval(status, (s) => ({ text: s.textContent, name: s.querySelector('textarea').getAttribute('aria-label') }));
    assert.deepEqual(left, { text: texts.PAGE_PRESS_COPY, name }, button);
  }
  // A practice round's table of answers.
  await p.evaluate(() => document.getElementById('practice-mode').click());
  await p.waitForFunction(() => document.querySelector('.answers') !== null);
  await p.evaluate(() => window.schedPage.fillAll());
  const answers = await p.evaluate(() => {
    const box = document.querySelector('.answers');
    return {
      title: box.closest('section.discipline').querySelector('h2').firstChild.textContent.trim(),
      name: box.querySelector('tbody th').textContent,
      caption: box.querySelector('caption').textContent,
      buttons: [...box.querySelectorAll('.buttons button')].map((b) => b.textContent),
      labels: [...box.querySelectorAll('tbody tr:first-child input')].map((i) => i.getAttribute('aria-label')),
      means: [...box.querySelectorAll('tfoot input')].map((i) => i.getAttribute('aria-label')),
    };
  });
  assert.equal(answers.caption, filled(texts.PAGE_ANSWERS, answers.title));
  assert.deepEqual(answers.buttons, [texts.PAGE_CHECK, texts.PAGE_REVEAL]);
  assert.deepEqual(answers.labels, [texts.HEADING_FINISH, texts.HEADING_TURNAROUND, texts.HEADING_WEIGHTED,
    texts.HEADING_WAITING, texts.HEADING_RESPONSE].map((h) => filled(texts.PAGE_ANSWER_CELL, answers.name, h)));
  assert.deepEqual(answers.means, [texts.HEADING_MEAN_TURNAROUND, texts.HEADING_MEAN_WEIGHTED,
    texts.HEADING_MEAN_WAITING, texts.HEADING_MEAN_RESPONSE]);
  await p.close();
  assert.deepEqual(foreign, []);
});

test('the trace steps by its buttons, the keyboard and a click on the chart', async () => {
  const p = await openPage();
  await p.evaluate(() => window.schedPage.setInput('2\nA 0 1000000000\nB 0 1000000000\n'));
  await p.evaluate(() => window.schedPage.fillAll());
  const details = 'details.trace';
  await p.$eval(details, (d) => { d.open = true; });
  await p.waitForFunction(() => document.querySelector('details.trace .trace-body').dataset.built === 'yes');
  // The console's trace of the same input, which the engine's is.
  const entries = nativeDocument('2\nA 0 1000000000\nB 0 1000000000\n', ['-x']).sections[0].trace;
  let s = await traceState(p, 0);
  assert.equal(s.step, 0);
  assert.deepEqual(s.selected, [0]);
  assert.equal(s.active, 't-0-0');
  assert.ok(s.x !== null, 'a cursor on the chart');
  const firstX = s.x;
  // mlfq's first line: A alone at level 1.
  assert.deepEqual(s.boxes, entries[0].ready.levels.flat());
  assert.equal(s.live, await p.$eval('details.trace li', (li) => li.textContent));
  // The next button, then the keyboard on the list.
  await p.click('details.trace button.step[data-step="1"]');
  s = await traceState(p, 0);
  assert.equal(s.step, 1);
  assert.deepEqual(s.boxes, entries[1].ready.levels.flat());
  await p.focus('details.trace .trace-lines');
  await p.keyboard.press('End');
  s = await traceState(p, 0);
  assert.equal(s.step, entries.length - 1);
  assert.ok(s.x > firstX + 100, 'the cursor stands at the last line\'s time');
  await p.keyboard.press('ArrowUp');
  assert.equal((await traceState(p, 0)).step, entries.length - 2);
  await p.keyboard.press('Home');
  assert.equal((await traceState(p, 0)).step, 0);
  await p.keyboard.press('ArrowDown');
  assert.equal((await traceState(p, 0)).step, 1);
  // The step buttons take the arrow keys too.
  await p.focus('details.trace button.step[data-step="-1"]');
  await p.keyboard.press('ArrowLeft');
  assert.equal((await traceState(p, 0)).step, 0);
  // A click halfway along the chart is inside the long run of rounds, whose
  // line it selects: the last that starts at or before the time clicked.
  const box = await p.$eval('#gantt-0 svg', (svg) => {
    const r = svg.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  await p.mouse.click(box.left + box.width / 2, box.top + box.height / 2);
  s = await traceState(p, 0);
  const rounds = entries.findIndex((e) => e.kind === 'rounds');
  assert.ok(rounds >= 0, 'mlfq runs its long rounds as one line');
  const half = (entries[rounds].time + entries[rounds].until) / 2;
  assert.ok(entries[rounds].time <= half && half < entries[rounds].until);
  assert.equal(s.step, rounds);
  // A click on a folded section's chart opens its trace.
  await p.$eval('#gantt-1 svg', (svg) => svg.scrollIntoView());
  const second = await p.$eval('#gantt-1 svg', (svg) => {
    const r = svg.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width };
  });
  await p.mouse.click(second.left + second.width - 20, second.top + 10);
  assert.ok(await p.$eval('details.trace[data-section="1"]', (d) => d.open));
  await p.close();
  assert.deepEqual(foreign, []);
});

test('the trace fits 360 pixels, its boxes and lines wrapping', async () => {
  const narrow = await openPage(360);
  await openTraces(narrow);
  const overflow = await narrow.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(overflow <= 360, `page is ${overflow} px wide`);
  await narrow.$eval('details.trace', (d) => d.scrollIntoView());
  await narrow.screenshot({ path: resolve(dirname(pagePath), 'sched-compare-trace-360.png') });
  await narrow.close();
  const wide = await openPage();
  await openTraces(wide);
  await wide.click('details.trace[data-section="0"] button.step[data-step="1"]');
  await wide.click('details.trace[data-section="0"] button.step[data-step="1"]');
  await wide.click('details.trace[data-section="0"] button.step[data-step="1"]');
  await wide.$eval('#gantt-0', (c) => c.scrollIntoView());
  await wide.screenshot({ path: resolve(dirname(pagePath), 'sched-compare-trace.png') });
  await wide.close();
  assert.deepEqual(foreign, []);
});

test('100 names of 65,536 bytes under all ten disciplines with 16 quanta are answered, and a section\'s trace once opened; the report is too long to copy', async () => {
  const p = await openPage(1280);
  let state = 7;
  const next = (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
  const names = longNames(100, 65536);
  const input = `100\n${names.map((n) => `${n} ${next(1001)} ${1 + next(1000)} ${next(6)}`).join('\n')}\n`;
  const sixteen = Array.from({ length: 16 }, (_, i) => i + 1).join(',');
  await tickAll(p);
  await p.evaluate((q) => {
    document.getElementById('quantum').value = q;
    document.getElementById('levels').value = q;
  }, sixteen);
  await setInput(p, input);
  const shown = await p.evaluate(() => ({
    sections: document.querySelectorAll('#sections > *').length,
    said: [...document.querySelectorAll('.message')].filter((m) => !m.hidden).map((m) => m.textContent),
    first: window.schedPage.state.answer.documents[0].sections.findIndex((s) => s.discipline === 'rr' && s.quantum === 1),
  }));
  // mlfq, the six of no parameter, and rr, frr and rrq at each quantum.
  assert.deepEqual({ sections: shown.sections, said: shown.said }, { sections: 7 + 3 * 16, said: [] });
  // rr's first trace is the console's.
  await p.$eval(`#sections > :nth-child(${shown.first + 1})`, (s) => s.scrollIntoView());
  await p.waitForSelector(`details.trace[data-section="${shown.first}"]`);
  await p.$eval(`details.trace[data-section="${shown.first}"]`, (d) => { d.open = true; });
  await p.waitForSelector(`details.trace[data-section="${shown.first}"] .trace-lines li`);
  const trace = await p.evaluate((k) => ({
    entries: window.schedPage.state.traces[k].entries,
    lines: document.querySelectorAll(`details.trace[data-section="${k}"] .trace-lines li`).length,
  }), shown.first);
  const console = nativeDocument(input, ['-d', 'rr,prio', '-q', '1', '-x']).sections[0].trace;
  assert.equal(trace.lines, console.length);
  assert.deepEqual(trace.entries, console);
  // Its text report, 728 MB, is not copied, and says so; the results stay.
  await p.click('#copy-report');
  assert.deepEqual(await p.evaluate(() => ({
    status: document.getElementById('copy-status').textContent,
    sections: document.querySelectorAll('#sections > *').length,
  })), { status: '文本报告超过16 MiB，没有复制。', sections: 55 });
  await p.close();
});
