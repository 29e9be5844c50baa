// The page: the process table, the options and what the engine answers for
// them, redrawn at every change. Every figure shown is the engine's; the page
// only lays it out.
import { escapeXml, ganttSvg, meansChartSvg, patternDefs } from './gantt.js';

const TYPICAL_ROWS = [
  ['A', '0', '3'], ['B', '2', '6'], ['C', '4', '4'], ['D', '6', '5'], ['E', '8', '2'],
];
const DEFAULT_QUANTUM = '1';
const DEFAULT_LEVELS = '1,2,3,4';
const FIELDS = ['name', 'arrival', 'service', 'priority'];
const FIELD_NAMES = { name: '进程名', arrival: '到达时间', service: '服务时间', priority: '优先级' };

const state = {
  disciplines: [],   // the engine's table
  answer: null,
  lastUpdateMs: 0,
  updates: 0,
};

const $ = (id) => document.getElementById(id);

// The engine's answer as it gives it, and parsed; the text report only for
// the copy button, since it costs a second run.
function engineText(input, args, withReport = false) {
  return Module.ccall('schedCompare', 'string', ['string', 'string', 'number'],
    [input, args.join('\n'), withReport ? 1 : 0]);
}

function engine(input, args, withReport = false) {
  return JSON.parse(engineText(input, args, withReport));
}

// The table ----------------------------------------------------------------

function priorityAsked() {
  return state.disciplines.some((d) => d.priority && $(`d-${d.name}`).checked);
}

function addRow(values = ['', '', '', '0'], focus = false) {
  const body = $('process-table').tBodies[0];
  const tr = document.createElement('tr');
  tr.innerHTML = '<th scope="row"></th>' + FIELDS.map((f) =>
    `<td class="${f === 'priority' ? 'priority-column' : ''}"><input data-field="${f}" type="text" ` +
    `${f === 'name' ? '' : 'inputmode="numeric" '}autocomplete="off" spellcheck="false">` +
    '<div class="message" role="alert" hidden></div></td>').join('') +
    '<td><button type="button" class="remove">删除</button></td>';
  FIELDS.forEach((f, i) => { tr.querySelector(`[data-field="${f}"]`).value = values[i] ?? ''; });
  body.appendChild(tr);
  numberRows();
  if (focus) tr.querySelector('input').focus();
}

function numberRows() {
  const rows = [...$('process-table').tBodies[0].rows];
  rows.forEach((tr, i) => {
    tr.cells[0].textContent = String(i + 1);
    for (const f of FIELDS) {
      tr.querySelector(`[data-field="${f}"]`).setAttribute('aria-label', `第${i + 1}个进程的${FIELD_NAMES[f]}`);
    }
    tr.querySelector('.remove').setAttribute('aria-label', `删除第${i + 1}个进程`);
  });
}

function setRows(rows) {
  $('process-table').tBodies[0].replaceChildren();
  for (const r of rows) addRow(r);
}

function tableRows() {
  return [...$('process-table').tBodies[0].rows].map((tr) =>
    FIELDS.map((f) => tr.querySelector(`[data-field="${f}"]`).value.trim()));
}

// The text a user would type for the table: the count, then a line each.
function typedInput(rows, withPriority) {
  const width = withPriority ? 4 : 3;
  return `${rows.length}\n` + rows.map((r) => r.slice(0, width).join(' ') + '\n').join('');
}

// Pasted console input: a count line first is optional; every other line
// that has something is a process.
function rowsFromPaste(text) {
  const lines = text.split(/\r?\n/).map((l) => l.trim().split(/\s+/).filter((w) => w !== ''))
    .filter((w) => w.length > 0);
  if (lines.length > 0 && lines[0].length === 1 && lines.length > 1) lines.shift();
  return lines.map((w) => [w[0] ?? '', w[1] ?? '', w[2] ?? '', w[3] ?? '0']);
}

// The options ---------------------------------------------------------------

function chosenArguments() {
  const chosen = state.disciplines.filter((d) => $(`d-${d.name}`).checked).map((d) => d.name);
  const defaults = state.disciplines.filter((d) => d.default).map((d) => d.name);
  const args = [];
  // Only what differs from the program's defaults goes on its command line.
  if (chosen.join(',') !== defaults.join(',')) args.push(`--disciplines=${chosen.join(',')}`);
  const q = $('quantum').value.trim();
  if (q !== DEFAULT_QUANTUM) args.push(`--quantum=${q}`);
  const levels = $('levels').value.trim();
  if (levels !== DEFAULT_LEVELS) args.push(`--quanta=${levels}`);
  return args;
}

// Messages ------------------------------------------------------------------

// The messages on show, and the fields they name.
let shown = [];

function clearMessages() {
  for (const { input, box } of shown) {
    box.hidden = true;
    box.textContent = '';
    if (input) {
      input.removeAttribute('aria-invalid');
      input.removeAttribute('aria-describedby');
    }
  }
  shown = [];
}

function showBeside(input, box, text) {
  shown.push({ input, box });
  box.textContent = text;
  box.hidden = false;
  if (input) {
    input.setAttribute('aria-invalid', 'true');
    if (!box.id) box.id = `m-${Math.random().toString(36).slice(2)}`;
    input.setAttribute('aria-describedby', box.id);
  }
}

// The field a message of the program names: a process's field, the count,
// or an option.
function placeMessage(text) {
  // The clause that names the process names the field, if any.
  const field = text.match(/第(\d+)个进程([^，。]*)/);
  if (field) {
    const tr = $('process-table').tBodies[0].rows[Number(field[1]) - 1];
    const word = field[2].match(/到达时间|服务时间|优先级/);
    const which = { 到达时间: 'arrival', 服务时间: 'service', 优先级: 'priority' }[word?.[0]] ?? 'name';
    if (tr) {
      const input = tr.querySelector(`[data-field="${which}"]`);
      return showBeside(input, input.nextElementSibling, text);
    }
  }
  if (text.includes('调度算法')) return showBeside(null, $('disciplines-message'), text);
  if (text.includes('各级时间片') || text.includes('--quanta') || text.includes('-Q')) {
    return showBeside($('levels'), $('levels-message'), text);
  }
  if (text.includes('时间片') || text.includes('--quantum') || text.includes('-q')) {
    return showBeside($('quantum'), $('quantum-message'), text);
  }
  if (text.includes('进程个数')) return showBeside(null, $('count-message'), text);
  return showBeside(null, $('other-message'), text);
}

// Drawing -------------------------------------------------------------------

function cell(text, value) {
  return value === undefined ? `<td>${escapeXml(text)}</td>`
    : `<td data-value="${escapeXml(value)}">${escapeXml(text)}</td>`;
}

function plain(figure) { return figure.replace(/\*$/, ''); }

function numberText(v) { return v === null ? '' : String(v); }

function sectionHtml(doc, section, figures, index) {
  const rows = section.results.map((r, i) => '<tr>' +
    `<th scope="row">${escapeXml(r.name)}</th>` +
    [r.arrival, r.service, r.start, r.finish, r.turnaround].map((v) => cell(String(v))).join('') +
    cell(figures.weighted[i], numberText(r.weighted)) +
    cell(String(r.waiting)) + cell(String(r.response)) + '</tr>').join('');
  const m = section.means;
  const means = '<tr><th scope="row">平均</th><td></td><td></td><td></td><td></td>' +
    cell(plain(figures.means[0]), numberText(m.turnaround)) +
    cell(plain(figures.means[1]), numberText(m.weighted)) +
    cell(plain(figures.means[2]), numberText(m.waiting)) +
    cell(plain(figures.means[3]), numberText(m.response)) + '</tr>';
  return `<section class="discipline" data-discipline="${escapeXml(section.discipline)}" aria-labelledby="s-${index}">` +
    `<h2 id="s-${index}">${escapeXml(section.title)} <small>${escapeXml(section.discipline)}</small></h2>` +
    '<div class="table-wrap"><table class="results figures"><caption class="visually-hidden">' +
    `${escapeXml(section.title)}的结果，按完成顺序</caption><thead><tr><th scope="col">进程</th>` +
    '<th scope="col">到达</th><th scope="col">服务</th><th scope="col">开始</th><th scope="col">完成</th>' +
    '<th scope="col">周转</th><th scope="col">带权周转</th><th scope="col">等待</th><th scope="col">响应</th>' +
    `</tr></thead><tbody>${rows}</tbody><tfoot>${means}</tfoot></table></div>` +
    `<figure><div class="chart" id="gantt-${index}"><!--chart--></div><figcaption><span class="detail" aria-live="polite"></span> ` +
    `<button type="button" class="download" data-chart="gantt-${index}" data-section="${index}" data-file="${escapeXml(section.title)}.svg">下载 SVG</button>` +
    '</figcaption></figure></section>';
}

function comparisonRows(doc, figures) {
  return doc.sections.map((s, i) => `<tr data-discipline="${escapeXml(s.discipline)}"><th scope="row">${escapeXml(s.title)}</th>` +
    ['turnaround', 'weighted', 'waiting', 'response'].map((k, c) => {
      const f = figures[i].means[c];
      return `<td data-value="${numberText(s.means[k])}"${f.endsWith('*') ? ' class="best"' : ''}>${escapeXml(f)}</td>`;
    }).join('') + '</tr>').join('');
}

let pendingSections = [];

function fill(placeholder) {
  const markup = pendingSections[Number(placeholder.dataset.index)];
  observer?.unobserve(placeholder);
  placeholder.outerHTML = markup;
}

const observer = typeof IntersectionObserver === 'undefined' ? null
  : new IntersectionObserver((entries) => {
    for (const e of entries) if (e.isIntersecting) fill(e.target);
  }, { rootMargin: '100% 0px' });

// Within a screen's height of the view, by the placeholders' places: a
// layout of empty boxes, cheap whatever the sections hold.
function nearView(placeholder) {
  const top = placeholder.getBoundingClientRect().top;
  return top < 2 * window.innerHeight;
}

function fillAll() {
  for (const p of [...$('sections').querySelectorAll('.pending')]) fill(p);
}

// Read before the page changes, so that drawing forces no layout midway.
function chartWidth() {
  return Math.max(300, Math.floor($('main').clientWidth || 600));
}

function draw(answer) {
  const doc = answer.documents[0];
  const figures = answer.figures[0];
  const sections = $('sections');
  if (!doc) {
    sections.replaceChildren();
    $('comparison-table').tBodies[0].replaceChildren();
    $('means-chart').replaceChildren();
    $('main').classList.add('refused');
    return;
  }
  $('main').classList.remove('refused');
  const width = chartWidth();
  $('comparison-table').tBodies[0].innerHTML = comparisonRows(doc, figures);
  // Every section is worked out now; one out of view goes into the page
  // when it comes near, so that a long one costs no time before it is seen.
  pendingSections = doc.sections.map((s, i) => sectionHtml(doc, s, figures[i], i)
    .replace('<!--chart-->', ganttSvg(doc, s, width).svg));
  const estimate = (s) => 120 + 29 * s.results.length + 90 + 20 * doc.processes.length;
  sections.innerHTML = doc.sections.map((s, i) =>
    `<div class="pending" data-index="${i}" style="min-height:${estimate(s)}px"></div>`).join('');
  observer?.disconnect();
  for (const placeholder of [...sections.children]) {
    if (!observer || nearView(placeholder)) {
      fill(placeholder);
    } else {
      observer.observe(placeholder);
    }
  }
  $('means-chart').innerHTML = meansChartSvg(doc.sections, figures, width);
}

// Redraws from the table and the options.
function update() {
  const started = performance.now();
  clearMessages();
  const withPriority = priorityAsked();
  document.body.classList.toggle('with-priority', withPriority);
  const rows = tableRows();
  const fields = withPriority ? FIELDS : FIELDS.slice(0, 3);
  let missing = false;
  rows.forEach((r, i) => fields.forEach((f, k) => {
    if (r[k] !== '') return;
    const input = $('process-table').tBodies[0].rows[i].querySelector(`[data-field="${f}"]`);
    showBeside(input, input.nextElementSibling, `请填写第${i + 1}个进程的${FIELD_NAMES[f]}。`);
    missing = true;
  }));
  if (rows.length === 0) {
    showBeside(null, $('count-message'), '请至少添加一个进程。');
    missing = true;
  }
  if (missing) {
    state.input = null;
    draw({ documents: [], figures: [] });
  } else {
    state.input = { text: typedInput(rows, withPriority), args: chosenArguments() };
    const answer = engine(state.input.text, state.input.args);
    state.answer = answer;
    // The table is one cycle: any message refuses it, and whatever the
    // program read after the refusal is not the table's.
    if (answer.messages.length > 0) {
      placeMessage(answer.messages[0]);
      draw({ documents: [], figures: [] });
    } else {
      draw(answer);
    }
  }
  // The layout is part of the redraw: it is asked for here to be timed.
  void document.body.offsetHeight;
  state.lastUpdateMs = performance.now() - started;
  state.updates += 1;
}

let pending = 0;
function soon() {
  cancelAnimationFrame(pending);
  pending = requestAnimationFrame(update);
}

// Setting up ------------------------------------------------------------------

function downloadChart(button) {
  const svg = $(button.dataset.chart).querySelector('svg');
  if (!svg || !state.answer) return;
  const doc = state.answer.documents[0];
  const index = button.dataset.section;
  // A Gantt chart is drawn again with its own patterns, to stand alone.
  const text = index === undefined ? svg.outerHTML
    : ganttSvg(doc, doc.sections[Number(index)], Number(svg.getAttribute('width')), true).svg;
  const a = document.createElement('a');
  a.href = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(text);
  a.download = button.dataset.file;
  a.click();
}

async function copyReport() {
  const text = state.input ? engine(state.input.text, state.input.args, true).report : '';
  const status = $('copy-status');
  try {
    await navigator.clipboard.writeText(text);
    status.textContent = '已复制。';
  } catch {
    // Without clipboard access (file:// in some browsers) the text is
    // selected in a box, for Ctrl+C.
    const box = document.createElement('textarea');
    box.value = text;
    box.className = 'copy-box';
    box.setAttribute('aria-label', '文本报告');
    status.replaceChildren(box);
    box.select();
    status.append('请按 Ctrl+C 复制。');
  }
}

function start() {
  $('patterns').innerHTML = `<defs>${patternDefs(100)}</defs>`;
  state.disciplines = JSON.parse(Module.UTF8ToString(Module._schedDisciplines()));
  $('discipline-boxes').innerHTML = state.disciplines.map((d) =>
    `<label><input type="checkbox" id="d-${d.name}" value="${d.name}"${d.default ? ' checked' : ''}> ` +
    `${escapeXml(d.title)} <small>${d.name}</small></label>`).join('');
  setRows(TYPICAL_ROWS);
  $('process-table').addEventListener('input', soon);
  $('process-table').addEventListener('click', (e) => {
    const button = e.target.closest('.remove');
    if (!button) return;
    const tr = button.closest('tr');
    const next = tr.nextElementSibling ?? tr.previousElementSibling;
    tr.remove();
    numberRows();
    (next ? next.querySelector('.remove') : $('add-row')).focus();
    update();
  });
  $('add-row').addEventListener('click', () => {
    const rows = tableRows();
    const last = rows[rows.length - 1];
    const arrival = last && /^-?\d+$/.test(last[1]) ? last[1] : '0';
    addRow([`P${rows.length + 1}`, arrival, '1', '0'], true);
    update();
  });
  $('typical').addEventListener('click', () => { setRows(TYPICAL_ROWS); update(); });
  $('paste').addEventListener('input', () => {
    const rows = rowsFromPaste($('paste').value);
    if (rows.length > 0) { setRows(rows); soon(); }
  });
  $('options').addEventListener('input', soon);
  $('options').addEventListener('change', soon);
  document.addEventListener('click', (e) => {
    const button = e.target.closest('.download');
    if (button) downloadChart(button);
  });
  $('copy-report').addEventListener('click', copyReport);
  // A block's times, shown below its chart for the pointer and the keyboard.
  const detail = (e) => {
    const block = e.target.closest('[data-start]');
    const figure = e.target.closest('figure');
    if (block && figure) figure.querySelector('.detail').textContent = block.getAttribute('aria-label') ?? '';
  };
  $('sections').addEventListener('focusin', detail);
  $('sections').addEventListener('mouseover', detail);
  window.addEventListener('beforeprint', fillAll);
  let width = window.innerWidth;
  window.addEventListener('resize', () => {
    if (window.innerWidth !== width) { width = window.innerWidth; soon(); }
  });
  update();
  $('main').setAttribute('aria-busy', 'false');
  window.schedPage = {
    state,
    setInput(text) { setRows(rowsFromPaste(text)); update(); return state.lastUpdateMs; },
    redraw() { update(); return state.lastUpdateMs; },
    fillAll,
    ready: true,
  };
}

var Module = { onRuntimeInitialized: start };
