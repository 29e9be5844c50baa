// The page's charts as SVG text, from the engine's documents alone: the Gantt
// chart of a section (processor bar and one lane per process) and the bar
// chart of the four means. Nothing here touches the page, so that the tests
// can run it under Node. A name is drawn as the engine shows it (`shown`:
// cut to a few bytes), so that a chart's size depends on its blocks and its
// width, never on the names' lengths.
import { html, trusted } from '#html';

// Okabe and Ito's palette, told apart with the common colour-vision
// deficiencies; past eight processes a stripe or dot pattern is added, and
// blocks carry names where they fit.
export const PALETTE = ['#E69F00', '#56B4E9', '#009E73', '#F0E442', '#0072B2',
  '#D55E00', '#CC79A7', '#999999'];
const INK = ['#000', '#000', '#000', '#000', '#fff', '#000', '#000', '#000'];

// The end of a train's last run.
export function trainEnd(t) {
  return t.start + (t.count - 1) * t.period + t.length;
}

// Units of the train that fall before `time` (any real number).
export function unitsBefore(t, time) {
  const offset = time - t.start;
  if (offset <= 0 || t.count === 0) return 0;
  const started = t.period === 0 ? 1 : Math.min(t.count, Math.ceil(offset / t.period));
  const last = offset - (started - 1) * t.period;
  return (started - 1) * t.length + Math.min(t.length, last);
}

export function unitsWithin(t, from, to) {
  return unitsBefore(t, to) - unitsBefore(t, from);
}

// Every run of the trains, in the order of time: {process, start, end}.
export function expandRuns(runs) {
  const blocks = [];
  for (const t of runs) {
    for (let i = 0; i < t.count; ++i) {
      const start = t.start + i * t.period;
      blocks.push({ process: t.process, start, end: start + t.length });
    }
  }
  blocks.sort((a, b) => a.start - b.start || a.end - b.end);
  return blocks;
}

// Per process, the share of each of `columns` equal columns of [first, last)
// that it ran, from the trains in closed form. A process's trains never
// overlap in time, so the work is at most columns x processes plus the
// trains, whatever the times.
// The rows are views of one buffer kept from call to call, since allocating
// a hundred rows at every redraw costs more than filling them.
let shareBuffer = new Float64Array(0);

export function columnShares(runs, processCount, first, last, columns) {
  if (shareBuffer.length < processCount * columns) {
    shareBuffer = new Float64Array(processCount * columns);
  } else {
    shareBuffer.fill(0, 0, processCount * columns);
  }
  const shares = [];
  for (let p = 0; p < processCount; ++p) {
    shares.push(shareBuffer.subarray(p * columns, (p + 1) * columns));
  }
  const width = (last - first) / columns;
  for (const t of runs) {
    if (t.length === 0) continue;
    const end = trainEnd(t);
    const c0 = Math.max(0, Math.floor((t.start - first) / width));
    const c1 = Math.min(columns - 1, Math.ceil((end - first) / width) - 1);
    const row = shares[t.process];
    // Each column's units are the difference of the units before its edges,
    // and a column's right edge is the next one's left.
    let before = unitsBefore(t, first + c0 * width);
    for (let c = c0; c <= c1; ++c) {
      const after = unitsBefore(t, first + (c + 1) * width);
      row[c] += (after - before) / width;
      before = after;
    }
  }
  return shares;
}

// A process's name as the engine shows it; the whole name where it gave
// none (a document of the program's own, as in the tests).
function shownName(process) {
  return process.shown ?? process.name;
}

function fillOf(p) {
  return p < PALETTE.length ? PALETTE[p] : `url(#sched-p${p})`;
}

// Patterns for the processes past the palette: its colour with stripes or
// dots. The page holds them once for all its charts; a chart saved alone
// carries its own.
export function patternDefs(count) {
  let defs = '';
  for (let p = PALETTE.length; p < count; ++p) {
    const colour = PALETTE[p % PALETTE.length];
    const kind = Math.floor(p / PALETTE.length) % 3;
    const mark = kind === 1
      ? '<path d="M0 6L6 0" stroke="#000" stroke-opacity=".55" stroke-width="1.2"/>'
      : kind === 2
        ? '<circle cx="3" cy="3" r="1.3" fill="#000" fill-opacity=".55"/>'
        : '<path d="M0 3H6" stroke="#000" stroke-opacity=".55" stroke-width="1.2"/>';
    defs += `<pattern id="sched-p${p}" width="6" height="6" patternUnits="userSpaceOnUse">` +
      `<rect width="6" height="6" fill="${colour}"/>${mark}</pattern>`;
  }
  return defs;
}

// Roughly how wide a label is drawn at 12 px: CJK characters count double.
function labelWidth(text) {
  let w = 0;
  for (const ch of String(text)) w += ch.codePointAt(0) > 0x2e80 ? 12 : 7;
  return w;
}

function shortName(name, room) {
  let out = '';
  for (const ch of name) {
    if (labelWidth(out + ch + '…') > room) return out + '…';
    out += ch;
  }
  return out;
}

// Labels that do not overlap: each time at its x, skipped when too near the
// one before; the last always kept, and drawn ending at the chart's right
// edge where centred it would pass it.
function timeLabels(times, x, y, width) {
  const sorted = [...new Set(times)].sort((a, b) => a - b);
  const placed = [];
  for (let i = 0; i < sorted.length; ++i) {
    const t = sorted[i];
    const half = labelWidth(String(t)) / 2 + 3;
    const at = x(t);
    const last = i === sorted.length - 1;
    const end = last && at + half > width;
    const left = end ? width - 2 * half : at - half;
    if (last) {
      while (placed.length > 0 && placed[placed.length - 1].right > left) placed.pop();
    } else if (placed.length > 0 && placed[placed.length - 1].right > left) {
      continue;
    }
    placed.push({ t, at, right: end ? width : at + half, end });
  }
  return placed.map((p) => (p.end
    ? html`<text class="time" x="${(width - 2).toFixed(1)}" y="${y}" text-anchor="end">${p.t}</text>`
    : html`<text class="time" x="${p.at.toFixed(1)}" y="${y}" text-anchor="middle">${p.t}</text>`));
}

const LEFT = 72;
const RIGHT = 16;
const BAR = 30;
const LANE = 16;
const LANE_GAP = 4;

// A histogram of per-column heights over columns [from, to] as one path of
// rectangles, adjacent columns of the same height and offset drawn as one:
// x0 is the left edge of column 0.
function histogramPath(heights, from, to, x0, bottom, offsets) {
  const d = [];
  let c = from;
  while (c <= to) {
    const h = heights[c];
    if (h <= 0) { ++c; continue; }
    const o = offsets ? offsets[c] : 0;
    let e = c + 1;
    while (e <= to && heights[e] === h && (!offsets || offsets[e] === o)) ++e;
    d.push(`M${x0 + c} ${bottom - o - h}h${e - c}v${h}h${c - e}z`);
    c = e;
  }
  return d.join('');
}

// The chart's time axis for a section `width` pixels wide: from the earliest
// arrival to the latest finish; x(t) the pixel of time t, time(px) the time
// at a pixel.
export function ganttScale(doc, section, width) {
  let first = Infinity;
  let last = -Infinity;
  for (const p of doc.processes) first = Math.min(first, p.arrival);
  for (const r of section.results) last = Math.max(last, r.finish);
  if (!(last > first)) last = first + 1;
  const plot = Math.max(40, Math.floor(width - LEFT - RIGHT));
  const scale = plot / (last - first);
  return {
    first, last, plot, scale,
    x: (t) => LEFT + (t - first) * scale,
    time: (px) => first + (px - LEFT) / scale,
  };
}

// The Gantt chart of one section of a document, `width` pixels wide, its
// words the engine's as say(key, ...slots) fills them; with `standalone`,
// carrying its patterns. Returns {svg, mode}: mode 'blocks' draws one block
// per run, 'shares' one column per pixel with the share each process ran in
// it.
export function ganttSvg(doc, section, width, say, standalone = false) {
  const processes = doc.processes;
  const n = processes.length;
  const runs = section.runs;
  const { first, last, plot, scale, x } = ganttScale(doc, section, width);
  let shortest = Infinity;
  let blockCount = 0;
  for (const t of runs) {
    if (t.length > 0) shortest = Math.min(shortest, t.length);
    blockCount += t.count;
  }
  // A block per run where each is a pixel wide at least and there are no
  // more than two to a pixel column; otherwise the columns' shares.
  const mode = shortest * scale >= 1 && blockCount <= 2 * plot ? 'blocks' : 'shares';
  const laneTop = 22 + BAR + 22;
  const height = laneTop + n * (LANE + LANE_GAP) + 4;
  // A lane runs from the arrival to the end of the process's last run.
  const finish = processes.map((p) => p.arrival);
  for (const t of runs) finish[t.process] = Math.max(finish[t.process], trainEnd(t));
  const parts = [];
  parts.push(html`<svg xmlns="http://www.w3.org/2000/svg" class="gantt" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" role="group" aria-label="${say('gantt', section.title)}" data-mode="${mode}">`);
  // The patterns are the page's own constants, and so are the styles, which
  // the page's style sheet holds for its own charts: a style element put in
  // with each chart would make the browser match every rule of the page
  // again at every redraw.
  if (standalone) {
    parts.push(trusted(`<defs>${patternDefs(n)}</defs>`));
    parts.push(trusted(`<style>${GANTT_STYLE}</style>`));
  }
  parts.push(html`<text x="4" y="${22 + BAR / 2}" class="lane-name">${say('processor')}</text>`);
  parts.push(html`<rect x="${LEFT}" y="22" width="${plot}" height="${BAR}" fill="#f4f4f4" stroke="#888" stroke-width=".5"/>`);
  // The lanes' frames and waiting stretches come first, under the runs.
  for (let p = 0; p < n; ++p) {
    const y = laneTop + p * (LANE + LANE_GAP);
    const name = shownName(processes[p]);
    const waited = Math.max(0, (finish[p] - processes[p].arrival) * scale);
    parts.push(html`<text x="4" y="${y + LANE / 2}" class="lane-name">${shortName(name, LEFT - 8)}</text>`,
      html`<rect class="wait" data-lane="${p}" x="${x(processes[p].arrival).toFixed(2)}" y="${y}" width="${waited.toFixed(2)}" height="${LANE}" fill="${fillOf(p)}">`,
      html`<title>${say('laneTip', name, processes[p].arrival, processes[p].service, finish[p])}</title></rect>`);
  }
  const times = [first, last];
  if (mode === 'blocks') {
    const blocks = expandRuns(runs);
    for (const b of blocks) {
      const name = shownName(processes[b.process]);
      const x0 = x(b.start);
      const w = (b.end - b.start) * scale;
      const tip = say('runTip', name, b.start, b.end);
      times.push(b.start, b.end);
      if (b.end === b.start) {
        parts.push(html`<line class="dispatch" x1="${x0.toFixed(2)}" x2="${x0.toFixed(2)}" y1="18" y2="${22 + BAR + 4}" stroke="#000" stroke-dasharray="2 2" data-process="${b.process}" data-start="${b.start}" data-end="${b.end}"><title>${tip}</title></line>`);
        continue;
      }
      const label = labelWidth(name) + 4 <= w
        ? html`<text class="name" x="${(x0 + w / 2).toFixed(2)}" y="${22 + BAR / 2}" text-anchor="middle" fill="${INK[b.process % INK.length]}">${name}</text>`
        : '';
      parts.push(html`<g class="block" tabindex="0" data-process="${b.process}" data-start="${b.start}" data-end="${b.end}">`,
        html`<title>${tip}</title><rect x="${x0.toFixed(2)}" y="22" width="${w.toFixed(2)}" height="${BAR}" fill="${fillOf(b.process)}" stroke="#fff" stroke-width=".75"/>${label}</g>`);
      const y = laneTop + b.process * (LANE + LANE_GAP);
      parts.push(html`<rect class="run" x="${x0.toFixed(2)}" y="${y}" width="${w.toFixed(2)}" height="${LANE}" fill="${fillOf(b.process)}" pointer-events="none"/>`);
    }
  } else {
    const shares = columnShares(runs, n, first, last, plot);
    const offsets = new Float64Array(plot);
    const bar = new Float64Array(plot);
    const lane = new Float64Array(plot);
    const column = (t) => Math.min(plot - 1, Math.max(0, Math.floor((t - first) * scale)));
    for (let p = 0; p < n; ++p) {
      // Only the columns from the arrival to the last run can hold any.
      const from = column(processes[p].arrival);
      const to = column(finish[p]);
      const row = shares[p];
      for (let c = from; c <= to; ++c) {
        const share = row[c] < 1 ? row[c] : 1;
        bar[c] = Math.round(share * BAR * 2) / 2;  // half pixels
        lane[c] = Math.round(share * LANE);
      }
      const bottom = 22 + BAR;
      const d = histogramPath(bar, from, to, LEFT, bottom, offsets);
      for (let c = from; c <= to; ++c) offsets[c] += bar[c];
      if (d) parts.push(html`<path class="share" data-process="${p}" d="${d}" fill="${fillOf(p)}"/>`);
      const y = laneTop + p * (LANE + LANE_GAP);
      const ld = histogramPath(lane, from, to, LEFT, y + LANE, null);
      if (ld) parts.push(html`<path class="run" d="${ld}" fill="${fillOf(p)}" pointer-events="none"/>`);
    }
  }
  parts.push(timeLabels(times, x, 14, width));
  return { svg: html`${parts}</svg>`.text, mode };
}

const MEAN_KEYS = ['turnaround', 'weighted', 'waiting', 'response'];

// The charts' styles in a picture of its own; the page's style sheet has the
// same rules for the charts it shows.
export const GANTT_STYLE = 'text{font:12px sans-serif}.time{fill:#222}.name{dominant-baseline:central}' +
  '.wait{opacity:.35}.lane-name{fill:#222;dominant-baseline:central}';
export const MEANS_STYLE = 'text{font:12px sans-serif;fill:#222}.best{font-weight:bold}';

// Four panels, one per mean (`names`, the engine's headings): a bar per
// section, labelled with its discipline and its figure as the text prints
// it ("*" for the best); its other words as say(key, ...slots) gives them.
export function meansChartSvg(sections, figures, width, names, say, standalone = false) {
  const rowH = 18;
  // Two panels a row where there is room for them.
  const across = width >= 720 ? 2 : 1;
  const panelW = Math.floor(width / across);
  const label = Math.min(150, Math.max(90, Math.floor(panelW * 0.32)));
  const plot = Math.max(60, panelW - label - 64);
  const panelH = 24 + sections.length * rowH + 10;
  const height = panelH * Math.ceil(MEAN_KEYS.length / across);
  const parts = [html`<svg xmlns="http://www.w3.org/2000/svg" class="means" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" role="img" aria-label="${say('meansChart')}">`,
    trusted(standalone ? `<style>${MEANS_STYLE}</style>` : '')];
  MEAN_KEYS.forEach((key, k) => {
    const top = Math.floor(k / across) * panelH;
    const left = (k % across) * panelW;
    let most = 0;
    for (const s of sections) if (s.means[key] !== null) most = Math.max(most, s.means[key]);
    parts.push(html`<text x="${left}" y="${top + 16}" class="best">${names[k]}</text>`);
    sections.forEach((s, i) => {
      const y = top + 24 + i * rowH;
      const figure = figures[i].means[k];
      const best = figure.endsWith('*');
      const value = s.means[key];
      const w = value === null || most === 0 ? 0 : (value / most) * plot;
      parts.push(html`<g data-discipline="${s.discipline}" data-mean="${key}"><title>${say('meanTip', s.title, figure)}</title>`,
        html`<text x="${left}" y="${y + 12}">${shortName(s.title, label - 6)}</text>`,
        html`<rect x="${left + label}" y="${y + 2}" width="${w.toFixed(2)}" height="${rowH - 5}" fill="${best ? '#D55E00' : '#0072B2'}"/>`,
        html`<text x="${(left + label + w + 4).toFixed(2)}" y="${y + 12}" class="${best ? 'best' : ''}">${figure}</text></g>`);
    });
  });
  return html`${parts}</svg>`.text;
}

// The height of the heading a chart gets as a picture of its own.
export const SLIDE_HEADING = 32;

// A chart as a picture of its own, for slides and print: its title (for
// whatever lists or reads it), a heading inside the picture that names the
// discipline and its parameters, and a white background, the chart below.
export function slideSvg(svg, title) {
  const width = Number(/ width="([\d.]+)"/.exec(svg)[1]);
  const height = Number(/ height="([\d.]+)"/.exec(svg)[1]) + SLIDE_HEADING;
  // `svg` is a chart of this module's, escaped as it was made.
  const chart = trusted(svg.replace('<svg ', `<svg x="0" y="${SLIDE_HEADING}" `));
  return html`<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}"><title>${title}</title><rect class="background" width="${width}" height="${height}" fill="#fff"/><text class="heading" x="8" y="22" style="font:bold 16px sans-serif" fill="#000">${title}</text>${chart}</svg>`.text;
}
