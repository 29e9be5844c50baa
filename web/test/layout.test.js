// The page's layout in Debian's chromium: practice's means stand under their
// columns, no table pushes the page wider than a 360-pixel phone, and a
// chart's time axis keeps its last label inside the chart.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pagePath = process.env.SCHED_PAGE ?? resolve(root, 'build-web/sched-compare.html');
const chromium = process.env.SCHED_CHROMIUM ?? '/usr/bin/chromium';

let browser;

async function openPage(width, fragment = '') {
  const p = await browser.newPage();
  await p.setViewport({ width, height: 900 });
  await p.goto(pathToFileURL(pagePath).href + fragment);
  await p.waitForFunction(() => window.schedPage && window.schedPage.ready, { timeout: 20000 });
  await p.evaluate(() => window.schedPage.fillAll());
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

test('practice\'s mean boxes stand under the columns of what they are the means of', async () => {
  const p = await openPage(1280, '#v=1&seed=314&n=5&A=10&S=10&P=5&d=fcfs,rr,prio');
  const tables = await p.$$eval('.answer-table', (all) => all.map((table) => {
    const heading = (td) => table.tHead.rows[0].cells[td.cellIndex];
    const inside = (input, th) => {
      const a = input.getBoundingClientRect();
      const b = th.getBoundingClientRect();
      return a.left >= b.left && a.right <= b.right;
    };
    return [...table.tFoot.querySelectorAll('input')].map((mean) => {
      const k = Number(mean.dataset.field);
      // The process's field of which this is the mean: turnaround, weighted, ...
      const column = table.tBodies[0].querySelector(`input[data-field="${k + 1}"]`).closest('td');
      const under = heading(mean.closest('td'));
      return { k, under: under.textContent, heading: heading(column).textContent, inside: inside(mean, under) };
    });
  }));
  assert.equal(tables.length, 3);
  for (const means of tables) {
    assert.ok(means.length >= 2);
    for (const m of means) {
      assert.equal(m.under, m.heading, `mean ${m.k}`);
      assert.ok(m.inside, `mean ${m.k} within its heading's width`);
    }
  }
  await p.close();
});

// How far the page reaches sideways, and each table that reaches past the
// page without a box of its own to scroll in.
function overflow(p) {
  return p.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const loose = [...document.querySelectorAll('table')].filter((t) => t.getClientRects().length > 0).filter((t) => {
      const box = t.getBoundingClientRect();
      if (box.left >= 0 && box.right <= width) return false;
      const wrap = t.closest('.table-wrap');
      const w = wrap?.getBoundingClientRect();
      return !(wrap && getComputedStyle(wrap).overflowX === 'auto' && w.left >= 0 && w.right <= width);
    }).map((t) => t.id || t.className);
    return { scroll: document.documentElement.scrollWidth, width, loose };
  });
}

test('at 360 pixels no table widens the page: as opened, with priorities, in practice, with every trace open', async () => {
  const states = [
    ['opened', ''],
    ['priorities', '#v=1&p=A:0:3:1;B:2:6:2;C:4:4:3;D:6:5:4;E:8:2:5&d=fcfs,rr,prio,pprio'],
    ['practice', '#v=1&seed=5&n=5&A=10&S=10&P=5'],
    ['practice with priorities', '#v=1&seed=5&n=5&A=10&S=10&P=5&d=fcfs,prio'],
    ['long times', '#v=1&p=A:0:1000000000;BBBBBBBBBBBBBBBB:0:1000000000&d=fcfs,rr,mlfq,srtf,hrrn'],
  ];
  for (const [name, fragment] of states) {
    const p = await openPage(360, fragment);
    await p.$$eval('details.trace', (all) => { for (const d of all) d.open = true; });
    await p.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const o = await overflow(p);
    assert.ok(o.scroll <= 360, `${name}: the page is ${o.scroll} px wide`);
    assert.deepEqual(o.loose, [], `${name}: tables past the page`);
    if (name === 'practice with priorities') {
      await p.screenshot({ path: resolve(dirname(pagePath), 'sched-compare-practice-priority-360.png'), fullPage: true });
    }
    await p.close();
  }
});

test('the time axis\'s last label stays inside the chart at large times, at 1280 and 360 pixels', async () => {
  for (const width of [1280, 360]) {
    const p = await openPage(width, '#v=1&p=A:0:1000000000;B:0:1000000000;C:0:147483644&d=fcfs,rr');
    const charts = await p.$$eval('.chart svg.gantt', (all) => all.map((svg) => {
      const w = Number(svg.getAttribute('width'));
      const labels = [...svg.querySelectorAll('text.time')].map((t) => {
        const b = t.getBBox();
        return { text: t.textContent, left: b.x, right: b.x + b.width };
      });
      return { w, labels };
    }));
    assert.equal(charts.length, 2);
    for (const c of charts) {
      const last = c.labels[c.labels.length - 1];
      assert.equal(last.text, '2147483644', `${width}: the last time is labelled`);
      for (const l of c.labels) assert.ok(l.left >= 0 && l.right <= c.w, `${width}: ${JSON.stringify(l)} in ${c.w}`);
      // Labels do not overlap.
      for (let i = 1; i < c.labels.length; ++i) {
        assert.ok(c.labels[i - 1].right <= c.labels[i].left, `${width}: ${JSON.stringify(c.labels.slice(i - 1, i + 1))}`);
      }
    }
    await p.close();
  }
});
