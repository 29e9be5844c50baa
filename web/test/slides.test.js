// The page for slides, print and lab sheets, in Debian's chromium, headless:
// titles and download names carry the parameters, a downloaded SVG stands
// alone (title, heading, white background), a PNG is twice its size, the
// printed page has no button and no chart wider than the paper, and every
// table sorts by any column, beside the switch to the order typed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pagePath = process.env.SCHED_PAGE ?? resolve(root, 'build-web/sched-compare.html');
const binary = process.env.SCHED_BINARY ?? resolve(root, 'build/sched-compare');
const chromium = process.env.SCHED_CHROMIUM ?? '/usr/bin/chromium';
const out = dirname(pagePath);

const TYPICAL = '5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n';

let browser;
let page;

function nativeDocument(input, args) {
  const run = spawnSync(binary, [...args, '-j'], { input, encoding: 'utf8' });
  return JSON.parse(run.stdout.split('\n')[0]);
}

before(async () => {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
  page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => window.schedPage && window.schedPage.ready, { timeout: 20000 });
  // Downloads are caught where the page hands them over.
  await page.evaluate(() => {
    HTMLAnchorElement.prototype.click = function saved() {
      window.saved = { href: this.href, file: this.download };
    };
  });
});

after(async () => {
  await browser?.close();
});

// The sections and slices of the page, then its input, redrawn.
async function show(input, chosen, quantum = '1', levels = '1,2,3,4') {
  await page.evaluate((names, q, l) => {
    for (const box of document.querySelectorAll('#discipline-boxes input')) {
      box.checked = names.includes(box.value);
    }
    document.getElementById('quantum').value = q;
    document.getElementById('levels').value = l;
  }, chosen, quantum, levels);
  await page.evaluate((t) => window.schedPage.setInput(t), input);
  await page.evaluate(() => window.schedPage.fillAll());
}

async function download(selector) {
  await page.evaluate(() => { window.saved = undefined; });
  await page.click(selector);
  await page.waitForFunction(() => window.saved !== undefined);
  return page.evaluate(() => window.saved);
}

function svgOf(saved) {
  return decodeURIComponent(saved.href.replace(/^data:image\/svg\+xml;charset=utf-8,/, ''));
}

function sizeOf(svg) {
  return [Number(/ width="([\d.]+)"/.exec(svg)[1]), Number(/ height="([\d.]+)"/.exec(svg)[1])];
}

test('titles and download names carry the quantum and the levels', async () => {
  await show(TYPICAL, ['mlfq', 'rr'], '2,1', '1,2,4,8');
  const doc = nativeDocument(TYPICAL, ['-d', 'mlfq,rr', '-q', '2,1', '-Q', '1,2,4,8']);
  const titles = doc.sections.map((s) => s.title);
  assert.deepEqual(titles, ['多级反馈队列（1,2,4,8）', '传统的时间片轮转（q=2）', '传统的时间片轮转（q=1）']);
  const shown = await page.$$eval('section.discipline h2', (hs) => hs.map((h) => h.firstChild.textContent.trim()));
  assert.deepEqual(shown, titles);
  const files = await page.$$eval('section.discipline .download', (bs) => bs.map((b) => b.dataset.file));
  assert.deepEqual(files, titles.flatMap((t) => [`${t}.svg`, `${t}.png`]));
  const comparison = await page.$$eval('#comparison-table tbody th', (ths) => ths.map((t) => t.textContent));
  assert.deepEqual(comparison, titles);
});

test('a downloaded SVG stands alone: its title, a heading inside it, a white background', async () => {
  await show(TYPICAL, ['rrq'], '4');
  const saved = await download('section.discipline .download:not([data-png])');
  assert.equal(saved.file, '标准时间片轮转（q=4）.svg');
  const svg = svgOf(saved);
  assert.match(svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"[^>]*><title>标准时间片轮转（q=4）<\/title>/);
  assert.match(svg, /<rect class="background" width="[\d.]+" height="[\d.]+" fill="#fff"\/>/);
  assert.match(svg, /<text class="heading"[^>]*>标准时间片轮转（q=4）<\/text>/);
  // The chart itself, below the heading, with its five processes' runs.
  const runs = nativeDocument(TYPICAL, ['-d', 'rrq', '-q', '4']).sections[0].runs;
  const blocks = runs.filter((t) => t.length > 0).reduce((n, t) => n + t.count, 0);
  assert.equal((svg.match(/<g class="block"/g) ?? []).length, blocks);
  const file = resolve(out, 'downloaded.svg');
  writeFileSync(file, svg);
  // Seen as a picture viewer shows it, alone on a page.
  const viewer = await browser.newPage();
  const [width, height] = sizeOf(svg);
  await viewer.setViewport({ width, height });
  await viewer.goto(pathToFileURL(file).href);
  await viewer.screenshot({ path: resolve(out, 'downloaded-svg.png') });
  const corner = await viewer.evaluate(() => {
    const rect = document.querySelector('rect.background');
    return rect.getAttribute('fill');
  });
  assert.equal(corner, '#fff');
  await viewer.close();
  const means = svgOf(await download('#comparison .download:not([data-png])'));
  assert.match(means, /<title>四项平均值的比较<\/title>/);
  assert.match(means, /fill="#fff"/);
});

test('a PNG is the SVG at twice its size', async () => {
  await show(TYPICAL, ['fcfs', 'rr'], '2');
  const svg = svgOf(await download('section.discipline .download:not([data-png])'));
  const saved = await download('section.discipline .download[data-png]');
  assert.equal(saved.file, '先来先服务.png');
  assert.match(saved.href, /^data:image\/png;base64,/);
  const png = Buffer.from(saved.href.replace(/^data:image\/png;base64,/, ''), 'base64');
  // The header chunk's width and height, big-endian after the signature.
  assert.equal(png.subarray(12, 16).toString('latin1'), 'IHDR');
  const [width, height] = sizeOf(svg);
  assert.equal(png.readUInt32BE(16), 2 * width);
  assert.equal(png.readUInt32BE(20), 2 * height);
  const means = await download('#comparison .download[data-png]');
  assert.equal(means.file, '比较.png');
});

test('printed: no button or input, no chart wider than the paper, a PDF of it', async () => {
  await show(TYPICAL, ['mlfq', 'sjf', 'fcfs', 'rr', 'frr']);
  await page.emulateMediaType('print');
  // An A4 page's printable width at 96 pixels an inch, within its margins.
  await page.setViewport({ width: 700, height: 1000 });
  const layout = await page.evaluate(() => {
    const visible = (e) => getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0;
    const width = document.documentElement.clientWidth;
    return {
      buttons: [...document.querySelectorAll('button, input, textarea')].filter(visible).length,
      charts: [...document.querySelectorAll('.chart svg')].map((svg) => {
        const box = svg.getBoundingClientRect();
        return { left: box.left, right: box.right, width, scroll: svg.parentElement.scrollWidth, client: svg.parentElement.clientWidth };
      }),
      kept: [...document.querySelectorAll('section.discipline')].map((s) => getComputedStyle(s).breakInside),
    };
  });
  assert.equal(layout.buttons, 0);
  assert.equal(layout.charts.length, 6);
  for (const c of layout.charts) {
    assert.ok(c.left >= 0 && c.right <= c.width, JSON.stringify(c));
    assert.ok(c.scroll <= c.client, JSON.stringify(c));
  }
  assert.deepEqual(layout.kept, ['avoid', 'avoid', 'avoid', 'avoid', 'avoid']);
  await page.screenshot({ path: resolve(out, 'printed.png'), fullPage: true });
  const pdf = await page.pdf({ path: resolve(out, 'printed.pdf'), format: 'A4', printBackground: true });
  assert.equal(Buffer.from(pdf).subarray(0, 5).toString('latin1'), '%PDF-');
  await page.emulateMediaType('screen');
  await page.setViewport({ width: 1100, height: 900 });
});

test('printed: a folded trace is left out, an opened one shows every line unclipped', async () => {
  // The redraw that the last test's change of width asked for comes first.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await show(TYPICAL, ['fcfs', 'rr']);
  await page.click('section.discipline:nth-of-type(2) details.trace summary');
  await page.waitForSelector('section.discipline:nth-of-type(2) .trace-lines li');
  // At the same width: a change of width redraws the sections, folding every trace.
  await page.emulateMediaType('print');
  const printed = await page.evaluate(() => {
    const visible = (e) => getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0;
    const list = document.querySelector('section.discipline:nth-of-type(2) .trace-lines');
    return {
      folded: [...document.querySelectorAll('details.trace:not([open])')].filter(visible).length,
      lines: list.querySelectorAll('li').length,
      scroll: list.scrollHeight,
      client: list.clientHeight,
    };
  });
  await page.emulateMediaType('screen');
  assert.equal(printed.folded, 0);
  // The typical cycle's round robin: a trace of 20 lines, more than the screen's scrolled box holds.
  assert.equal(printed.lines, 20);
  assert.ok(printed.scroll <= printed.client, JSON.stringify(printed));
});

// The names of a results table's rows, top to bottom.
async function names(selector) {
  return page.$$eval(`${selector} tbody tr`, (trs) => trs.map((tr) => tr.cells[0].textContent));
}

test('tables sort by any column, by a click or Enter, beside the order switch', async () => {
  await show('5\nC 4 4\nA 0 3\nE 8 2\nB 2 6\nD 6 5\n', ['mlfq', 'fcfs']);
  const mlfq = 'section.discipline[data-discipline="mlfq"] table.results';
  assert.deepEqual(await names(mlfq), ['A', 'E', 'B', 'C', 'D']);  // as finished
  const heading = async (text) => page.evaluateHandle((selector, t) =>
    [...document.querySelectorAll(`${selector} thead th`)].find((th) => th.textContent === t), mlfq, text);
  const click = async (text) => (await heading(text)).evaluate((th) => th.click());
  // Turnaround: A 3, E 7, B 16, C 15, D 15; ties keep their order.
  await click('周转');
  assert.deepEqual(await names(mlfq), ['A', 'E', 'C', 'D', 'B']);
  assert.equal(await page.$eval(`${mlfq} tfoot tr`, (tr) => tr.cells[0].textContent), '平均');
  await click('周转');
  assert.deepEqual(await names(mlfq), ['B', 'C', 'D', 'E', 'A']);
  // By the keyboard: the arrival, ascending.
  await (await heading('到达')).focus();
  await page.keyboard.press('Enter');
  assert.deepEqual(await names(mlfq), ['A', 'B', 'C', 'D', 'E']);
  assert.equal(await page.$eval(`${mlfq} thead th[aria-sort]`, (t) => t.textContent), '到达');
  // The names as text; the comparison by its figures.
  await click('进程');
  assert.deepEqual(await names(mlfq), ['A', 'B', 'C', 'D', 'E']);
  const comparison = '#comparison-table';
  await page.$eval(`${comparison} thead th:nth-child(2)`, (th) => th.click());
  assert.deepEqual(await names(comparison), ['先来先服务', '多级反馈队列']);
  // The switch: the order typed, then a sort again.
  await page.click('#input-order');
  await page.evaluate(() => window.schedPage.redraw());
  await page.evaluate(() => window.schedPage.fillAll());
  assert.deepEqual(await names(mlfq), ['C', 'A', 'E', 'B', 'D']);
  await click('完成');
  assert.deepEqual(await names(mlfq), ['A', 'E', 'B', 'C', 'D']);
  await page.click('#input-order');
  await page.evaluate(() => window.schedPage.redraw());
});

test('with priorities every results table has their column after the service', async () => {
  await show('3\nA 0 4 3\nB 1 2 1\nC 2 3 2\n', ['fcfs', 'pprio']);
  const tables = await page.$$eval('section.discipline table.results', (ts) => ts.map((t) => ({
    headings: [...t.tHead.rows[0].cells].map((c) => c.textContent),
    rows: [...t.tBodies[0].rows].map((tr) => [tr.cells[0].textContent, tr.cells[3].textContent]),
  })));
  assert.equal(tables.length, 2);
  for (const t of tables) {
    assert.equal(t.headings[3], '优先级');
    const priorities = Object.fromEntries(t.rows);
    assert.deepEqual(priorities, { A: '3', B: '1', C: '2' });
  }
});
