// How long the page's main thread is blocked, at most, by its biggest
// inputs: for each case the table is pasted in under every discipline with
// 16 quanta and 16 levels, then the longest section's trace is opened. It
// prints, per case, whether the page answered, the redraw's time as the page
// measures it, the longest task a long-task observer saw (the redraw's, the
// trace's and the copy button's) and the JavaScript heap after the redraw.
//
//   node web/bench/longest-block.js [PAGE]
//
// PAGE is the built page (default build-web/sched-compare.html); the browser
// is Debian's chromium (SCHED_CHROMIUM names another).
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pagePath = resolve(process.argv[2] ?? resolve(root, 'build-web/sched-compare.html'));
const chromium = process.env.SCHED_CHROMIUM ?? '/usr/bin/chromium';

// 100 processes of 65,536-byte names, arrivals and services drawn up to
// `most` by a fixed generator, priorities up to 5.
function longNames(most) {
  let state = 12345;
  const next = (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
  const rows = Array.from({ length: 100 }, (_, i) => {
    const name = `N${String(i).padStart(3, '0')}`.padEnd(65536, 'x');
    return `${name} ${next(most + 1)} ${1 + next(most)} ${next(6)}`;
  });
  return `100\n${rows.join('\n')}\n`;
}

const cases = [
  { name: 'the typical example', input: '5\nA 0 3 1\nB 2 6 2\nC 4 4 3\nD 6 5 4\nE 8 2 5\n' },
  { name: '100 names of 65,536 bytes, services up to 100', input: longNames(100) },
  { name: '100 names of 65,536 bytes, services up to 1000', input: longNames(1000) },
];

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--enable-precise-memory-info'],
});
try {
  for (const c of cases) {
    const p = await browser.newPage();
    await p.setViewport({ width: 1280, height: 900 });
    await p.evaluateOnNewDocument(() => {
      window.longest = 0;
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longest = Math.max(window.longest, e.duration);
      }).observe({ type: 'longtask', buffered: true });
    });
    await p.goto(pathToFileURL(pagePath).href);
    await p.waitForFunction(() => window.schedPage && window.schedPage.ready, { timeout: 60000 });
    const idle = () => p.evaluate(() => new Promise((done) => {
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 500)));
    }));
    await idle();
    // In a task of the page's own, as an event's would be: the observer
    // does not see the tasks of the debugging protocol.
    const run = await p.evaluate((text) => new Promise((done) => setTimeout(() => {
      const $ = (id) => document.getElementById(id);
      for (const box of document.querySelectorAll('#discipline-boxes input')) box.checked = true;
      const sixteen = Array.from({ length: 16 }, (_, i) => i + 1).join(',');
      $('quantum').value = sixteen;
      $('levels').value = sixteen;
      window.longest = 0;
      const ms = window.schedPage.setInput(text);
      done({ ms, failed: $('other-message').hidden ? '' : $('other-message').textContent });
    })), c.input);
    await idle();
    const redraw = await p.evaluate(() => ({
      longest: window.longest,
      sections: document.querySelectorAll('#sections > *').length,
      heap: performance.memory?.usedJSHeapSize ?? 0,
    }));
    // The trace of the section with the most lines in the console's text:
    // the first rr, of quantum 1.
    const trace = await p.evaluate(async () => {
      window.longest = 0;
      const index = [...document.querySelectorAll('#sections > *')].findIndex((s, i) =>
        window.schedPage.state.answer?.documents[0].sections[i].discipline === 'rr');
      if (index < 0) return null;
      // Brought into view, the section is put in as for a reader.
      document.querySelectorAll('#sections > *')[index].scrollIntoView();
      await new Promise((done) => {
        const wait = () => (document.querySelector(`details.trace[data-section="${index}"]`) ? done() : setTimeout(wait, 10));
        wait();
      });
      window.longest = 0;
      const details = document.querySelector(`details.trace[data-section="${index}"]`);
      const started = performance.now();
      details.open = true;
      await new Promise((done) => {
        const wait = () => (details.querySelector('.trace-lines') ? done() : setTimeout(wait, 10));
        wait();
      });
      return { ms: performance.now() - started, lines: details.querySelectorAll('.trace-lines li').length };
    });
    await idle();
    const traced = await p.evaluate(() => window.longest);
    // The text report, asked for by its copy button.
    const copy = await p.evaluate(() => new Promise((done) => setTimeout(() => {
      window.longest = 0;
      const started = performance.now();
      document.getElementById('copy-report').click();
      done({ ms: performance.now() - started });
    })));
    await idle();
    const copied = await p.evaluate(() => ({
      longest: window.longest, said: document.getElementById('copy-status').textContent,
    }));
    const mb = (bytes) => (bytes / 1e6).toFixed(0);
    console.log(`${c.name} (${(c.input.length / 1e6).toFixed(1)} MB):`);
    console.log(`  redraw ${run.ms.toFixed(0)} ms, ${redraw.sections} sections${run.failed ? `, failed: ${run.failed}` : ''};`
      + ` longest task ${redraw.longest.toFixed(0)} ms; heap ${mb(redraw.heap)} MB`);
    if (trace) {
      console.log(`  rr's trace: ${trace.lines} lines in ${trace.ms.toFixed(0)} ms; longest task ${traced.toFixed(0)} ms`);
    }
    console.log(`  the report: ${copy.ms.toFixed(0)} ms, "${copied.said}"; longest task ${copied.longest.toFixed(0)} ms`);
    await p.close();
  }
} finally {
  await browser.close();
}
