// What the page costs at an edit: the redraw after one cell is changed, at
// 5 processes and at 100 whose times come near 10^9, both under all ten
// disciplines; the opening of the largest trace of the 100; and 出题 of 100
// processes. Medians of 25, each after 5 to warm up, the time the page
// itself takes from the edit to its layout done.
//
//   node web/bench/redraw.js [PAGE] [--profile]
//
// PAGE is the built page (default build-web/sched-compare.html); the browser
// is Debian's chromium (SCHED_CHROMIUM names another). --profile adds, for
// each redraw, the functions that took the most of its time (their own time,
// sampled by the browser's profiler), to see where it goes.
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const profile = args.includes('--profile');
const pagePath = resolve(args.find((a) => !a.startsWith('--')) ?? resolve(root, 'build-web/sched-compare.html'));
const chromium = process.env.SCHED_CHROMIUM ?? '/usr/bin/chromium';
const ROUNDS = 25;
const WARM = 5;

const typical = '5\nA 0 3 1\nB 2 6 2\nC 4 4 3\nD 6 5 4\nE 8 2 5\n';
let large = '100\n';
for (let i = 0; i < 100; ++i) {
  large += `P${i + 1} ${i * 10000000} ${1 + ((i * 7919 * 104729) % 20000000)} ${i % 6}\n`;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});

async function openPage() {
  const p = await browser.newPage();
  await p.setViewport({ width: 1280, height: 900 });
  await p.goto(pathToFileURL(pagePath).href);
  await p.waitForFunction(() => window.schedPage && window.schedPage.ready, { timeout: 60000 });
  await p.evaluate(() => {
    for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = true;
  });
  return p;
}

// The functions with the most own time in what `work` does, from the
// browser's sampling profiler.
async function profiled(p, work) {
  const cdp = await p.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
  await cdp.send('Profiler.start');
  await work();
  const { profile: prof } = await cdp.send('Profiler.stop');
  await cdp.detach();
  const self = new Map();
  const byId = new Map(prof.nodes.map((n) => [n.id, n]));
  const gaps = prof.timeDeltas;
  prof.samples.forEach((id, k) => {
    const n = byId.get(id);
    const name = n.callFrame.functionName || `(${n.callFrame.url ? 'anonymous' : 'program'})`;
    if (name === '(idle)' || name === '(program)') return;
    self.set(name, (self.get(name) ?? 0) + (gaps[k + 1] ?? 0) / 1000);
  });
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  return { total, top: [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 14) };
}

// Redraws after an edit: the last row's service changed back and forth.
async function redraws(input) {
  const p = await openPage();
  await p.evaluate((text) => window.schedPage.setInput(text), input);
  const round = () => p.evaluate((n) => {
    const rows = document.querySelectorAll('#process-table tbody tr');
    const cell = rows[rows.length - 1].querySelector('[data-field="service"]');
    const times = [];
    for (let k = 0; k < n; ++k) {
      cell.value = String(Number(cell.value) + (k % 2 === 0 ? 1 : -1));
      times.push(window.schedPage.redraw());
    }
    return times;
  }, ROUNDS);
  await p.evaluate((n) => { for (let k = 0; k < n; ++k) window.schedPage.redraw(); }, WARM);
  const times = await round();
  const spent = profile ? await profiled(p, round) : null;
  await p.close();
  return { ms: median(times), spent, rounds: ROUNDS };
}

// Each section's trace of the 100 opened, the largest's time: from the
// toggle to its list laid out, its section brought into view first and
// drawn, as a reader opens it.
async function largestTrace() {
  const p = await openPage();
  await p.evaluate((text) => window.schedPage.setInput(text), large);
  const found = await p.evaluate(async () => {
    window.schedPage.fillAll();
    const times = [];
    const all = [...document.querySelectorAll('details.trace')];
    for (const details of all) {
      const ms = await new Promise((done) => {
        let started = 0;
        document.addEventListener('toggle', () => { started = performance.now(); }, { capture: true, once: true });
        details.addEventListener('toggle', () => {
          void document.body.offsetHeight;
          done(performance.now() - started);
        }, { once: true });
        details.open = true;
      });
      times.push({ ms, lines: details.querySelectorAll('.trace-lines li').length,
        section: details.closest('section.discipline').dataset.discipline });
    }
    return times;
  });
  await p.close();
  found.sort((a, b) => b.lines - a.lines);
  const largest = found[0];
  // The largest again, in fresh pages, for a median.
  const times = [];
  for (let k = 0; k < 9; ++k) {
    const q = await openPage();
    await q.evaluate((text) => window.schedPage.setInput(text), large);
    times.push(await q.evaluate(async (discipline) => {
      window.schedPage.fillAll();
      const details = document.querySelector(`section.discipline[data-discipline="${discipline}"] details.trace`);
      details.closest('section.discipline').scrollIntoView();
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 100))));
      return new Promise((done) => {
        let started = 0;
        document.addEventListener('toggle', () => { started = performance.now(); }, { capture: true, once: true });
        details.addEventListener('toggle', () => {
          void document.body.offsetHeight;
          done(performance.now() - started);
        }, { once: true });
        details.open = true;
      });
    }, largest.section));
    await q.close();
  }
  return { ...largest, ms: median(times) };
}

// 出题 of 100 processes, a seed each time, from the click to the layout.
async function drawing() {
  const p = await openPage();
  const round = (from) => p.evaluate((n, seed) => {
    const $ = (id) => document.getElementById(id);
    $('count').value = '100';
    $('max-arrival').value = '1000';
    $('max-service').value = '1000';
    const times = [];
    for (let k = 0; k < n; ++k) {
      $('seed').value = String(seed + k);
      const started = performance.now();
      $('draw').click();
      void document.body.offsetHeight;
      times.push(performance.now() - started);
    }
    return times;
  }, ROUNDS, from);
  await round(1000);
  const times = await round(1);
  const spent = profile ? await profiled(p, () => round(100)) : null;
  await p.close();
  return { ms: median(times), spent };
}

function printSpent(spent, rounds) {
  if (!spent) return;
  console.log(`    profiled: ${(spent.total / rounds).toFixed(2)} ms a time, of which`);
  for (const [name, ms] of spent.top) console.log(`      ${(ms / rounds).toFixed(2).padStart(7)} ms  ${name}`);
}

try {
  const five = await redraws(typical);
  console.log(`redraw after an edit, 5 processes, ten disciplines: ${five.ms.toFixed(2)} ms (goal 2)`);
  printSpent(five.spent, five.rounds);
  const hundred = await redraws(large);
  console.log(`redraw after an edit, 100 processes near 10^9, ten disciplines: ${hundred.ms.toFixed(2)} ms (goal 4)`);
  printSpent(hundred.spent, hundred.rounds);
  const trace = await largestTrace();
  console.log(`the largest trace (${trace.section}, ${trace.lines} lines) opened: ${trace.ms.toFixed(2)} ms (goal 16)`);
  const drawn = await drawing();
  console.log(`出题 of 100 processes, ten disciplines: ${drawn.ms.toFixed(2)} ms (goal 16)`);
  printSpent(drawn.spent, ROUNDS);
} finally {
  await browser.close();
}
