// The page: the process table, the options and what the engine answers for
// them, redrawn at every change. Every figure, heading and message shown is
// the engine's; the page only lays it out and puts each refusal under the
// field the engine names.
import { EngineFailure, InputTooLong, ask, bytesOf, engineReady, startEngine, trapNextCall, whenReady }
  from '#engine';
import { GANTT_STYLE, MEANS_STYLE, ganttScale, ganttSvg, meansChartSvg, patternDefs, slideSvg } from '#gantt';
import { handoutMarkup } from '#handout';
import { html, setHtml, trusted } from '#html';
import { ANSWER_FIELDS, MEAN_FIELDS, MOST_LINK_CHARS, answerLines, cellVerdicts, exerciseArguments, linkFragment, randomSeed,
  sentFields, stateOfFragment } from '#practice';

const TYPICAL_ROWS = [
  ['A', '0', '3'], ['B', '2', '6'], ['C', '4', '4'], ['D', '6', '5'], ['E', '8', '2'],
];
const DEFAULT_QUANTUM = '1';
const DEFAULT_LEVELS = '1,2,3,4';
const FIELDS = ['name', 'arrival', 'service', 'priority'];

const state = {
  disciplines: [],   // the engine's table
  texts: null,       // the engine's field names, headings and messages
  answer: null,
  traces: {},        // the traces of the answer's sections, by place, once asked for
  input: null,
  lastUpdateMs: 0,
  updates: 0,
  // Practice: each section's answers as typed, its marking and whether it
  // is revealed, by the section's place; all dropped at the next exercise.
  answers: {},
  marks: {},
  revealed: new Set(),
  // The last paste and whether priorities were read then, while the table
  // is still as it made it.
  pasted: null,
};

const $ = (id) => document.getElementById(id);

// A message of the engine's with its %0, %1 ... filled in.
function message(key, ...slots) {
  return state.texts.messages[key].replace(/%(\d)/g, (whole, n) => String(slots[Number(n)] ?? whole));
}

// The table ----------------------------------------------------------------

function priorityAsked() {
  return state.disciplines.some((d) => d.priority && $(`d-${d.name}`).checked);
}

function rowMarkup(k) {
  const names = state.texts.fields;
  const numeric = trusted('inputmode="numeric"');
  return html`<tr><th scope="row">${k}</th>${FIELDS.map((f) => html`<td class="${f === 'priority' ? 'priority-column' : ''}">
<input data-field="${f}" type="text" ${f === 'name' ? '' : numeric} autocomplete="off" spellcheck="false" aria-label="${message('cell', k, names[f])}">
<div class="message" role="alert" hidden></div></td>`)}
<td><button type="button" class="remove" aria-label="${message('removeProcess', k)}">${message('remove')}</button></td></tr>`;
}

// All rows at once, numbered as they are made, then their values set.
function setRows(rows) {
  const body = $('process-table').tBodies[0];
  setHtml(body, html`${rows.map((r, i) => rowMarkup(i + 1))}`);
  [...body.rows].forEach((tr, i) => {
    FIELDS.forEach((f, k) => { tr.querySelector(`[data-field="${f}"]`).value = rows[i][k] ?? (k === 3 ? '0' : ''); });
  });
}

function addRow(values, focus) {
  const body = $('process-table').tBodies[0];
  const template = document.createElement('template');
  setHtml(template, rowMarkup(body.rows.length + 1));
  const tr = template.content.firstElementChild;
  FIELDS.forEach((f, k) => { tr.querySelector(`[data-field="${f}"]`).value = values[k] ?? ''; });
  body.appendChild(tr);
  if (focus) tr.querySelector('input').focus();
}

function numberRows() {
  const names = state.texts.fields;
  [...$('process-table').tBodies[0].rows].forEach((tr, i) => {
    tr.cells[0].textContent = String(i + 1);
    for (const f of FIELDS) {
      tr.querySelector(`[data-field="${f}"]`).setAttribute('aria-label', message('cell', i + 1, names[f]));
    }
    tr.querySelector('.remove').setAttribute('aria-label', message('removeProcess', i + 1));
  });
}

// The cells as typed: the engine judges them as they are.
function tableRows() {
  return [...$('process-table').tBodies[0].rows].map((tr) =>
    FIELDS.map((f) => tr.querySelector(`[data-field="${f}"]`).value));
}

function concatenated(pieces) {
  let size = 0;
  for (const p of pieces) size += p.length;
  const out = new Uint8Array(size);
  let at = 0;
  for (const p of pieces) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

// The bytes a user would type for the table: the count, then a line each.
function typedInput(rows, width) {
  const blank = Uint8Array.of(0x20);
  const end = Uint8Array.of(0x0a);
  const pieces = [bytesOf(`${rows.length}\n`)];
  for (const r of rows) {
    for (let k = 0; k < width; ++k) pieces.push(r[k], k + 1 < width ? blank : end);
  }
  return concatenated(pieces);
}

// Pasted console input, read as the console reads it: white-space-separated
// tokens, a process every three (four with priorities), the count first if
// the first line holds a number alone. A line with no blank or tab is split
// at commas and semicolons, half- or full-width (U+FF0C, U+FF1B), so that
// "A,0,3" is a process. Linear in the text; {count} alone, before any row is
// made, when it holds more processes than a table may. Read three to a
// process, a line of a name and three integers is a process with its
// priority, which only a priority discipline reads: {priorityOn} names the
// first such line, 1 for the text's first, before anything is read amiss.
const BLANKS = /[ \t\n\v\f\r]+/;
const INTEGER = /^[+-]?\d+$/;
function rowsFromPaste(text, width) {
  const tokens = [];
  let lead = null;  // the words of the first line that has any
  const lines = text.split('\n');
  for (let l = 0; l < lines.length; ++l) {
    const line = lines[l];
    const words = (/[ \t\v\f\r]/.test(line) ? line.split(BLANKS) : line.split(/[,;\uFF0C\uFF1B]/)).filter((w) => w !== '');
    if (words.length === 0) continue;
    if (width === 3 && words.length === 4 && words.slice(1).every((w) => INTEGER.test(w))) return { priorityOn: l + 1 };
    lead ??= words;
    for (const w of words) tokens.push(w);
  }
  const counted = lead !== null && lead.length === 1 && /^\+?\d+$/.test(lead[0]) && tokens.length > 1;
  const count = counted ? Number(tokens.shift()) : Math.ceil(tokens.length / width);
  if (count > mostRows() || (counted && count < 1)) return { count };
  const rows = [];
  for (let i = 0; i < Math.min(tokens.length, count * width); i += width) {
    const r = tokens.slice(i, i + width);
    if (width === 3) r.push('0');
    rows.push(r);
  }
  return { rows };
}

// The most processes a cycle takes, the console's.
function mostRows() { return state.texts.mostProcesses; }

// The console's message for a count of processes it does not take.
function countRefusal(count) {
  try {
    return ask('run', [], [`${count}\n`]).messages[0] ?? '';
  } catch {
    return message('failed');
  }
}

// The add button takes no row past the console's most, nor in practice.
function allowAdding() {
  $('add-row').disabled = state.practice || $('process-table').tBodies[0].rows.length >= mostRows();
}

// The options ---------------------------------------------------------------

function chosenNames() {
  return state.disciplines.filter((d) => $(`d-${d.name}`).checked).map((d) => d.name);
}

function chosenArguments() {
  const chosen = chosenNames();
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

// A message under its field; a box that holds one already gets another line.
function showUnder(input, box, text) {
  shown.push({ input, box });
  box.textContent = box.hidden || box.textContent === '' ? text : `${box.textContent}\n${text}`;
  box.hidden = false;
  if (input) {
    input.setAttribute('aria-invalid', 'true');
    if (!box.id) box.id = `m-${Math.random().toString(36).slice(2)}`;
    input.setAttribute('aria-describedby', box.id);
  }
}

// A refusal where the engine places it: a process's field, an option, or
// the table as a whole.
function placeRefusal(r) {
  const tr = r.process > 0 ? $('process-table').tBodies[0].rows[r.process - 1] : null;
  if (tr && FIELDS.includes(r.field)) {
    const input = tr.querySelector(`[data-field="${r.field}"]`);
    return showUnder(input, input.nextElementSibling, r.message);
  }
  if (r.field === 'disciplines') return showUnder(null, $('disciplines-message'), r.message);
  if (r.field === 'quantum') return showUnder($('quantum'), $('quantum-message'), r.message);
  if (r.field === 'levels') return showUnder($('levels'), $('levels-message'), r.message);
  if (r.field === 'table') return showUnder(null, $('count-message'), r.message);
  return showUnder(null, $('other-message'), r.message);
}

// Drawing -------------------------------------------------------------------

function cell(text, value) {
  return value === undefined ? html`<td>${text}</td>` : html`<td data-value="${value}">${text}</td>`;
}

function plain(figure) { return figure.replace(/\*$/, ''); }

function numberText(v) { return v === null ? '' : String(v); }

// The place in the order typed of each process of the document (which lists
// them sorted by arrival, ties as typed), from the arrivals as typed.
function typedPlaces(arrivals) {
  const places = arrivals.map((a, i) => i);
  places.sort((x, y) => arrivals[x] - arrivals[y] || x - y);
  return places;
}

// A heading that sorts its table by its column (a click, or Enter).
function sortableHeading(text) {
  return html`<th scope="col" tabindex="0" class="sortable">${text}</th>`;
}

function sectionHtml(doc, section, figures, index, chart) {
  const h = state.texts.headings;
  // With priorities, every table has their column after the service's.
  const priority = doc.processes[0].priority !== undefined;
  const headings = [...h.results];
  if (priority) headings.splice(3, 0, state.texts.fields.priority);
  const order = section.results.map((r, i) => i);
  if (state.inputOrder && state.typedPlaces) {
    const place = state.typedPlaces;
    order.sort((a, b) => place[section.results[a].process] - place[section.results[b].process]);
  }
  const rows = order.map((i) => {
    const r = section.results[i];
    return html`<tr>
<th scope="row" class="name" data-process="${r.process}">${doc.processes[r.process].shown}</th>
${[r.arrival, r.service].map((v) => cell(String(v)))}${priority ? cell(String(r.priority)) : ''}
${[r.start, r.finish, r.turnaround].map((v) => cell(String(v)))}
${cell(figures.weighted[i], numberText(r.weighted))}${cell(String(r.waiting))}${cell(String(r.response))}</tr>`;
  });
  const m = section.means;
  const means = html`<tr><th scope="row">${state.texts.messages.mean}</th><td></td><td></td>${priority ? html`<td></td>` : ''}<td></td><td></td>
${cell(plain(figures.means[0]), numberText(m.turnaround))}${cell(plain(figures.means[1]), numberText(m.weighted))}
${cell(plain(figures.means[2]), numberText(m.waiting))}${cell(plain(figures.means[3]), numberText(m.response))}</tr>`;
  const shownAs = [state.revealed.has(index) ? 'revealed' : '', state.marks[index] ? 'checked' : ''].join(' ');
  return html`<section class="discipline ${shownAs}" data-discipline="${section.discipline}" data-index="${index}" aria-labelledby="s-${index}"
 style="contain-intrinsic-size:auto ${sectionHeight(doc, section)}px">
<h2 id="s-${index}">${section.title} <small>${section.discipline}</small></h2>
${state.practice ? answerTable(doc, section, index) : ''}
<div class="table-wrap results-wrap"><table class="results figures"><caption class="visually-hidden">${message(state.inputOrder ? 'resultsTyped' : 'resultsFinished', section.title)}</caption>
<thead><tr>${headings.map(sortableHeading)}</tr></thead>
<tbody>${rows}</tbody><tfoot>${means}</tfoot></table></div>
<figure><div class="chart" id="gantt-${index}">${chart}</div><figcaption><span class="detail" aria-live="polite"></span>
<button type="button" class="download" data-chart="gantt-${index}" data-section="${index}" data-title="${section.title}" data-file="${section.title}.svg">${message('downloadSvg')}</button>
<button type="button" class="download" data-chart="gantt-${index}" data-section="${index}" data-title="${section.title}" data-file="${section.title}.png" data-png="">${message('downloadPng')}</button>
</figcaption></figure>
<details class="trace" data-section="${index}"><summary>${message('trace')}</summary><div class="trace-body"></div></details></section>`;
}

function noAnswers() {
  return { fields: [], means: MEAN_FIELDS.map(() => '') };
}

// A section's answer table: per process, in the table's order, its finish,
// turnaround, weighted turnaround, waiting and response, then the four
// means, each under its column; with each cell's verdict once checked.
function answerTable(doc, section, index) {
  const h = state.texts.headings.results;
  const means = state.texts.headings.comparison;
  const typed = state.answers[index] ?? noAnswers();
  const marks = state.marks[index];
  // The engine's problems with a line go under its first cell.
  const verdictCell = (verdict, input, said = []) => {
    const v = verdict === undefined ? '' : verdict === 'right' ? 'right' : 'wrong';
    return html`<td class="${v}">${input}<span class="verdict" aria-hidden="${v === '' ? 'true' : 'false'}">${v === '' ? '' : v === 'right' ? '✓' : '✗'}</span>${said.length > 0 ? html`<div class="message" role="alert">${said.join('\n')}</div>` : ''}</td>`;
  };
  const box = (i, k, label) => html`<input data-process="${i}" data-field="${k}" type="text" inputmode="decimal"
 autocomplete="off" spellcheck="false" value="${i === null ? typed.means[k] : typed.fields[i]?.[k] ?? ''}" aria-label="${label}">`;
  const rows = doc.processes.map((p, i) => html`<tr><th scope="row">${p.shown}</th>${ANSWER_FIELDS.map((f, k) =>
    verdictCell(marks?.cells[i][k], box(i, k, message('answerCell', p.shown, h[4 + k])), k === 0 ? marks?.messages.cells[i] : []))}</tr>`);
  // A mean stands under its column: none under the finish.
  const meanRow = html`<tr><th scope="row">${state.texts.messages.mean}</th><td></td>${MEAN_FIELDS.map((f, k) =>
    verdictCell(marks?.means[k], box(null, k, means[1 + k]), k === 0 ? marks?.messages.means : []))}</tr>`;
  const count = marks ? html`✓ ${String(marks.right)} ✗ ${String(marks.wrong)}` : '';
  return html`<div class="answers" data-section="${index}"><div class="table-wrap"><table class="answer-table">
<caption class="visually-hidden">${message('answers', section.title)}</caption>
<thead><tr><th scope="col">${h[0]}</th>${ANSWER_FIELDS.map((f, k) => html`<th scope="col">${h[4 + k]}</th>`)}</tr></thead>
<tbody>${rows}</tbody><tfoot>${meanRow}</tfoot></table></div>
<div class="buttons"><button type="button" class="check">${message('check')}</button><button type="button" class="reveal">${message('reveal')}</button>
<span class="check-count" role="status">${count}</span></div></div>`;
}

// The answers typed into a section's table, kept for its redraws.
function keepAnswer(input) {
  const box = input.closest('.answers');
  if (!box) return;
  const index = Number(box.dataset.section);
  const typed = state.answers[index] ??= noAnswers();
  const k = Number(input.dataset.field);
  if (input.dataset.process === '') {
    typed.means[k] = input.value;
  } else {
    const i = Number(input.dataset.process);
    (typed.fields[i] ??= ANSWER_FIELDS.map(() => ''))[k] = input.value;
  }
}

// Where the marking's `from` entry stands in the section's trace.
function traceStepOf(index, from) {
  const entries = traceEntries(index);
  const text = JSON.stringify(from);
  const same = entries.findIndex((e) => JSON.stringify(e) === text);
  if (same >= 0) return same;
  let k = 0;
  entries.forEach((e, j) => { if (e.time <= from.time) k = j; });
  return k;
}

// The section's answers marked by the engine, each cell shown right or
// wrong, and the trace opened at the line to compare from.
function checkSection(index) {
  if (!state.input || !state.answer) return;
  const doc = state.answer.documents[0];
  const section = doc.sections[index];
  const typed = state.answers[index] ?? noAnswers();
  const answers = doc.processes.map((p, i) => typed.fields[i] ?? ANSWER_FIELDS.map(() => ''));
  const twice = doc.sections.filter((s) => s.discipline === section.discipline).length > 1;
  const lines = answerLines(twice ? section.title : section.discipline, doc.processes.map((p) => p.name),
    answers, typed.means, state.texts.messages.mean);
  // A marking stands for the answers it judged, and only until a failure,
  // after which no section's does.
  dropMarks(index);
  let marking;
  try {
    marking = ask('check', [], [state.input.text, `${lines.join('\n')}\n`, ...state.input.args]);
  } catch (e) {
    if (!(e instanceof InputTooLong || e instanceof EngineFailure)) throw e;
    if (e instanceof EngineFailure) dropMarks();
    sayOnce($('other-message'), message(e instanceof InputTooLong ? 'tooLong' : 'failed'));
    return;
  }
  const marked = marking.documents[0]?.sections[index];
  if (!marked) {
    for (const m of marking.messages) showUnder(null, $('other-message'), m);
    return;
  }
  const verdicts = cellVerdicts(marked, sentFields(answers, typed.means), doc.processes.length, marking);
  const all = [...verdicts.cells.flat(), ...verdicts.means];
  verdicts.right = all.filter((v) => v === 'right').length;
  verdicts.wrong = all.length - verdicts.right;
  state.marks[index] = verdicts;
  const placed = $('sections').querySelector(`section.discipline[data-discipline="${section.discipline}"] .answers[data-section="${index}"]`);
  const element = placed?.closest('section.discipline');
  if (!element) return;
  element.classList.add('checked');
  const template = document.createElement('template');
  setHtml(template, answerTable(doc, section, index));
  placed.replaceWith(template.content.firstElementChild);
  element.querySelector('.answers button.check').focus();
  const details = element.querySelector('details.trace');
  if (marked.from) {
    details.open = true;
    openTrace(details);
    const step = traceStepOf(index, marked.from);
    foldAfter(details, step);
    selectStep(details, step, false);
  } else if (details.querySelector('.trace-body').dataset.built) {
    // Nothing to compare from: an earlier marking's fold goes.
    unfold(details);
  }
}

// The verdicts and the count of a section (of every section without an
// index) taken off, where they are on show too; what is typed stays.
function dropMarks(index) {
  const all = index === undefined;
  for (const k of Object.keys(state.marks)) if (all || Number(k) === index) delete state.marks[k];
  for (const box of $('sections').querySelectorAll(all ? '.answers' : `.answers[data-section="${index}"]`)) {
    for (const td of box.querySelectorAll('td.right, td.wrong')) {
      td.className = '';
      const verdict = td.querySelector('.verdict');
      verdict.textContent = '';
      verdict.setAttribute('aria-hidden', 'true');
    }
    for (const m of box.querySelectorAll('.message')) m.remove();
    box.querySelector('.check-count').textContent = '';
  }
}

// `text` alone in `box`, however often it is said.
function sayOnce(box, text) {
  shown = shown.filter((s) => s.box !== box);
  box.textContent = '';
  box.hidden = true;
  showUnder(null, box, text);
}

function revealSection(index) {
  state.revealed.add(index);
  const element = $('sections').querySelector(`.answers[data-section="${index}"]`)?.closest('section.discipline');
  element?.classList.add('revealed');
}

// The trace ----------------------------------------------------------------
// Each section's lines are the engine's text; the page lays them out as a
// list to step through, marks the current one, stands a cursor at its time
// on the chart and draws its ready set from the document's entry.

// A section's trace, asked of the engine when it is first wanted, since
// every section's at once can be more than a page can hold: its lines, the
// document's entries beside them and the labels of their boxes.
function sectionTrace(index) {
  const none = { lines: [], entries: [], labels: [] };
  if (!state.answer || !state.input) return none;
  if (state.traces[index]) return state.traces[index];
  let answer;
  try {
    answer = ask('trace', [index], [state.input.text, ...state.input.args]);
  } catch (e) {
    if (!(e instanceof EngineFailure)) throw e;
    clearResults();
    dropMarks();
    state.input = null;
    showUnder(null, $('other-message'), message('failed'));
    return none;
  }
  state.traces[index] = {
    lines: answer.traces[0]?.[0] ?? [],
    entries: answer.documents[0]?.sections[index]?.trace ?? [],
    labels: answer.traceLabels[0]?.[0] ?? [],
  };
  return state.traces[index];
}

function traceLines(index) {
  return sectionTrace(index).lines;
}

function traceEntries(index) {
  return sectionTrace(index).entries;
}

function traceLabels(index) {
  return sectionTrace(index).labels;
}

// The list is put in when the block is first opened, so that a long trace
// costs nothing until it is asked for.
function openTrace(details) {
  const body = details.querySelector('.trace-body');
  if (body.dataset.built) return;
  const index = Number(details.dataset.section);
  const lines = traceLines(index);
  setHtml(body, html`<div class="trace-steps" role="group" aria-label="${message('traceSteps')}">
<button type="button" class="step" data-step="-1" aria-keyshortcuts="ArrowLeft ArrowUp">${message('stepBack')}</button>
<button type="button" class="step" data-step="1" aria-keyshortcuts="ArrowRight ArrowDown">${message('stepOn')}</button>
<span class="step-count" aria-hidden="true"></span></div>
<div class="ready" aria-hidden="true"></div>
<p class="visually-hidden trace-live" aria-live="polite"></p>
<ol class="trace-lines" role="listbox" tabindex="0" aria-label="${message('trace')}">${lines.map((t, k) =>
    html`<li role="option" id="t-${index}-${k}" data-step="${k}" aria-selected="false"><span>${t}</span></li>`)}</ol>
<button type="button" class="trace-rest" hidden></button>`);
  body.dataset.built = 'yes';
  if (lines.length > 0) selectStep(details, 0, false);
}

// The trace shown up to line k, where a marking says to compare from; the
// lines after it wait behind a button.
function foldAfter(details, k) {
  const items = details.querySelector('.trace-lines').children;
  for (let j = 0; j < items.length; ++j) items[j].hidden = j > k;
  details.dataset.upTo = String(k);
  const rest = details.querySelector('.trace-rest');
  rest.hidden = k + 1 >= items.length;
  rest.textContent = message('traceRest', items.length - k - 1);
}

function unfold(details) {
  if (details.dataset.upTo === undefined) return;
  const items = details.querySelector('.trace-lines').children;
  for (let j = Number(details.dataset.upTo) + 1; j < items.length; ++j) items[j].hidden = false;
  delete details.dataset.upTo;
  details.querySelector('.trace-rest').hidden = true;
}

// The ready set of a line as boxes, labelled with the line's own pieces:
// `labels` holds, in order, the name of each level that has a queue, or the
// key of each candidate. The box of the process the line dispatches is
// marked; a line of rounds, which runs them all in turn, marks none.
function readyBoxes(doc, entry, labels) {
  const name = (i) => doc.processes[i].shown;
  const r = entry.ready;
  // An idle stretch has no ready set: no boxes, and the last line's go.
  if (!r) return html``;
  const box = (i, key) => html`<span class="${i === entry.process ? 'box dispatched' : 'box'}" data-process="${i}">${name(i)}${key === undefined ? '' : html`<small>${key}</small>`}</span>`;
  if (r.queue) return html`<div class="ready-row">${r.queue.map((i) => box(i))}</div>`;
  if (r.levels) {
    const queues = r.levels.filter((level) => level.length > 0);
    return html`${queues.map((level, k) =>
      html`<div class="ready-row"><span class="level">${labels[k]}</span>${level.map((i) => box(i))}</div>`)}`;
  }
  return html`<div class="ready-row">${r.candidates.map(([i], k) => box(i, labels[k]))}</div>`;
}

// Marks line k of the section's trace and shows what goes with it.
function selectStep(details, k, focus = true) {
  const index = Number(details.dataset.section);
  const lines = traceLines(index);
  if (lines.length === 0) return;
  k = Math.max(0, Math.min(lines.length - 1, k));
  // A step past the lines shown shows the rest.
  if (details.dataset.upTo !== undefined && k > Number(details.dataset.upTo)) unfold(details);
  details.dataset.step = String(k);
  const list = details.querySelector('.trace-lines');
  list.querySelector('[aria-selected="true"]')?.setAttribute('aria-selected', 'false');
  const item = list.children[k];
  item.setAttribute('aria-selected', 'true');
  list.setAttribute('aria-activedescendant', item.id);
  item.scrollIntoView({ block: 'nearest' });
  details.querySelector('.step-count').textContent = `${k + 1} / ${lines.length}`;
  details.querySelector('.trace-live').textContent = lines[k];
  const doc = state.answer.documents[0];
  const entry = traceEntries(index)[k];
  setHtml(details.querySelector('.ready'), readyBoxes(doc, entry, traceLabels(index)[k] ?? []));
  standCursor(index, entry.time);
  if (focus) list.focus({ preventScroll: true });
}

// A line across the chart at time t.
function standCursor(index, time) {
  const svg = $(`gantt-${index}`)?.querySelector('svg');
  if (!svg || !state.answer) return;
  const doc = state.answer.documents[0];
  const x = ganttScale(doc, doc.sections[index], Number(svg.getAttribute('width'))).x(time);
  let cursor = svg.querySelector('line.trace-cursor');
  if (!cursor) {
    cursor = document.createElementNS('http://www.w3.org/2000/svg', 'line');
    cursor.setAttribute('class', 'trace-cursor');
    cursor.setAttribute('y1', '0');
    cursor.setAttribute('stroke', '#000');
    cursor.setAttribute('stroke-width', '2');
    cursor.setAttribute('stroke-dasharray', '4 2');
    cursor.setAttribute('pointer-events', 'none');
    svg.append(cursor);
  }
  cursor.setAttribute('x1', x.toFixed(2));
  cursor.setAttribute('x2', x.toFixed(2));
  cursor.setAttribute('y2', svg.getAttribute('height'));
}

// The last line that starts at or before `time`: a time within a run of
// rounds is that line's.
function stepAt(index, time) {
  const entries = traceEntries(index);
  let lo = 0;
  let hi = entries.length - 1;
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (entries[mid].time <= time) lo = mid; else hi = mid - 1;
  }
  return lo;
}

function chartClicked(e) {
  const chart = e.target.closest('.chart');
  const section = chart?.closest('section.discipline');
  const svg = chart?.querySelector('svg');
  if (!section || !svg || !state.answer) return;
  const details = section.querySelector('details.trace');
  const index = Number(details.dataset.section);
  const doc = state.answer.documents[0];
  const box = svg.getBoundingClientRect();
  const width = Number(svg.getAttribute('width'));
  const px = (e.clientX - box.left) * (width / box.width);
  const time = ganttScale(doc, doc.sections[index], width).time(px);
  details.open = true;
  openTrace(details);
  selectStep(details, stepAt(index, time), false);
}

const STEP_KEYS = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 };

function traceKey(e) {
  const details = e.target.closest('details.trace');
  if (!details || !(e.target.closest('.trace-lines') || e.target.closest('.trace-steps'))) return;
  const k = Number(details.dataset.step ?? 0);
  let to = null;
  if (e.key in STEP_KEYS) to = k + STEP_KEYS[e.key];
  if (e.key === 'Home') to = 0;
  if (e.key === 'End') to = traceLines(Number(details.dataset.section)).length - 1;
  if (to === null) return;
  e.preventDefault();
  selectStep(details, to, e.target.closest('.trace-lines') !== null);
}

function traceClicked(e) {
  const details = e.target.closest('details.trace');
  if (!details) return;
  if (e.target.closest('button.trace-rest')) {
    unfold(details);
    details.querySelector('.trace-lines').focus({ preventScroll: true });
    return;
  }
  const step = e.target.closest('button.step');
  if (step) {
    selectStep(details, Number(details.dataset.step ?? 0) + Number(step.dataset.step), false);
    return;
  }
  const item = e.target.closest('.trace-lines li');
  if (item) selectStep(details, Number(item.dataset.step));
}

function comparisonRows(doc, figures) {
  const keys = ['turnaround', 'weighted', 'waiting', 'response'];
  return html`${doc.sections.map((s, i) => html`<tr data-discipline="${s.discipline}"><th scope="row">${s.title}</th>${keys.map((k, c) => {
    const f = figures[i].means[c];
    return html`<td data-value="${numberText(s.means[k])}" class="${f.endsWith('*') ? 'best' : ''}">${f}</td>`;
  })}</tr>`)}`;
}

let pendingSections = [];

// A section's height in pixels, near enough to hold its place before it is
// laid out.
function sectionHeight(doc, s) {
  return 120 + 29 * s.results.length + 90 + 20 * doc.processes.length;
}

// The places of the sections within a screen's height of the view when the
// observer last saw them, so that a redraw puts those in at once and reads
// no layout to know them; `seen` once it has reported for the sections'
// shape (how many, of how many processes) on show: another count of rows
// moves every section, and another count of sections changes which are near.
const near = new Set();
let seen = false;
let nearShape = '';

function fill(placeholder) {
  const markup = pendingSections[Number(placeholder.dataset.index)]();
  observer?.unobserve(placeholder);
  const template = document.createElement('template');
  setHtml(template, markup);
  const section = template.content.firstElementChild;
  placeholder.replaceWith(section);
  observer?.observe(section);
}

const observer = typeof IntersectionObserver === 'undefined' ? null
  : new IntersectionObserver((entries) => {
    seen = true;
    for (const e of entries) {
      const place = Number(e.target.dataset.index);
      if (e.isIntersecting) near.add(place); else near.delete(place);
      if (e.isIntersecting && e.target.classList.contains('pending')) fill(e.target);
    }
  }, { rootMargin: '100% 0px' });

// Near the view: as the observer last saw the section's place, or, before
// it has seen any, by the placeholder's place (a layout of empty boxes, at
// the first draw alone).
function nearView(placeholder) {
  if (seen) return near.has(Number(placeholder.dataset.index));
  return placeholder.getBoundingClientRect().top < 2 * window.innerHeight;
}

// Everything the page leaves out until it is seen, put in: before printing.
function fillAll() {
  for (const p of [...$('sections').querySelectorAll('.pending')]) fill(p);
  handoutNow();
}

// The charts' width, the main column's: measured at the first draw and
// after a change of the window's width, and kept by a ResizeObserver (which
// reads it after a layout of the browser's own) when a scroll bar comes or
// goes, so that a redraw forces no layout to know it.
let mainWidth = null;
function measuredWidth() {
  return Math.max(300, Math.floor($('main').clientWidth || 600));
}
function chartWidth() {
  mainWidth ??= measuredWidth();
  return mainWidth;
}

// No result on show: after a refusal or a failure.
function clearResults() {
  state.answer = null;
  state.traces = {};
  pendingSections = [];
  $('sections').replaceChildren();
  $('comparison-table').tBodies[0].replaceChildren();
  $('means-chart').replaceChildren();
  $('main').classList.add('refused');
}

function draw(answer) {
  const doc = answer.documents[0];
  const figures = answer.figures[0];
  const sections = $('sections');
  $('main').classList.remove('refused');
  const width = chartWidth();
  setHtml($('comparison-table').tBodies[0], comparisonRows(doc, figures));
  // A section out of view is worked out and goes into the page when it
  // comes near, so that a long one costs no time before it is seen.
  pendingSections = doc.sections.map((s, i) => () => sectionHtml(doc, s, figures[i], i, trusted(ganttSvg(doc, s, width, message).svg)));
  const shape = `${doc.sections.length} ${doc.processes.length}`;
  if (shape !== nearShape) {
    nearShape = shape;
    seen = false;
    near.clear();
  }
  setHtml(sections, html`${doc.sections.map((s, i) =>
    html`<div class="pending" data-index="${i}" style="min-height:${sectionHeight(doc, s)}px"></div>`)}`);
  observer?.disconnect();
  for (const placeholder of [...sections.children]) {
    if (!observer || nearView(placeholder)) {
      fill(placeholder);
    } else {
      observer.observe(placeholder);
    }
  }
  setHtml($('means-chart'), trusted(meansChartSvg(doc.sections, figures, width, state.texts.headings.comparison.slice(1), message)));
}

// A new width changes the charts alone: each is drawn again in its place,
// its trace's cursor stood again, and every trace, table and answer is left
// as it was. A section not yet in the page gets its markup again.
function redrawCharts() {
  if (!state.answer) return;
  const doc = state.answer.documents[0];
  const figures = state.answer.figures[0];
  const width = chartWidth();
  doc.sections.forEach((s, i) => {
    const box = $(`gantt-${i}`);
    if (!box) {
      pendingSections[i] = () => sectionHtml(doc, s, figures[i], i, trusted(ganttSvg(doc, s, width, message).svg));
      return;
    }
    setHtml(box, trusted(ganttSvg(doc, s, width, message).svg));
    const step = box.closest('section.discipline').querySelector('details.trace').dataset.step;
    if (step !== undefined) standCursor(i, traceEntries(i)[Number(step)].time);
  });
  setHtml($('means-chart'), trusted(meansChartSvg(doc.sections, figures, width, state.texts.headings.comparison.slice(1), message)));
}

// The engine's refusals of each cell as it last judged it, by row and
// field, with the row's name and the cell's text then: a message names the
// row and the name, so that a cell is asked about again only when either
// changed, a row deleted renumbering those after it.
let judged = [];

function cellRefusals(i, f, k, typed, bytes) {
  const row = judged[i] ??= {};
  const kept = row[f];
  if (kept && kept.name === typed[0] && kept.text === typed[k]) return kept.refusals;
  const refusals = ask('cell', [i + 1, f], [bytes[0], bytes[k]]).refusals;
  row[f] = { name: typed[0], text: typed[k], refusals };
  return refusals;
}

// Every cell that changed judged by the engine, then the table as a whole
// (its rules span rows), then, when nothing was refused, the run: true when
// it drew.
function judgeAndRun() {
  const withPriority = priorityAsked();
  document.body.classList.toggle('with-priority', withPriority);
  const fields = withPriority ? FIELDS : FIELDS.slice(0, 3);
  const typed = tableRows();
  const rows = typed.map((r) => r.map(bytesOf));
  let refused = false;
  const refuse = (r) => { placeRefusal(r); refused = true; };
  if (rows.length === 0) refuse({ process: 0, field: 'table', message: message('noProcess') });
  // More rows than the console takes are refused as it refuses the count.
  if (rows.length > mostRows()) {
    refuse({ process: 0, field: 'table', message: countRefusal(rows.length) });
    state.input = null;
    return false;
  }
  judged.length = Math.min(judged.length, rows.length);
  rows.forEach((r, i) => fields.forEach((f, k) => {
    for (const x of cellRefusals(i, f, k, typed[i], r)) refuse(x);
  }));
  if (chosenNames().length === 0) refuse({ process: 0, field: 'disciplines', message: message('noDiscipline') });
  if (!refused) {
    const cells = rows.flatMap((r) => [r[0], r[1], r[2], withPriority ? r[3] : bytesOf('0')]);
    for (const x of ask('table', [], cells).refusals) refuse(x);
  }
  if (refused) {
    state.input = null;
    return false;
  }
  state.input = { text: typedInput(rows, fields.length), args: chosenArguments() };
  state.typedPlaces = typedPlaces(typed.map((r) => Number(r[1].trim())));
  state.inputOrder = $('input-order').checked;
  const answer = ask('run', [], [state.input.text, ...state.input.args]);
  if (answer.refusals.length > 0 || answer.documents.length === 0) {
    answer.refusals.forEach(placeRefusal);
    state.input = null;
    return false;
  }
  state.answer = answer;
  state.traces = {};
  draw(answer);
  return true;
}

// Redraws from the table and the options; waits for the engine while a
// fresh one is made.
function update() {
  if (!engineReady()) {
    whenReady().then(soon);
    return;
  }
  const started = performance.now();
  clearMessages();
  allowAdding();
  try {
    if (!judgeAndRun()) clearResults();
  } catch (e) {
    clearResults();
    clearMessages();
    dropMarks();
    state.input = null;
    if (e instanceof InputTooLong) {
      showUnder(null, $('other-message'), message('tooLong'));
    } else if (e instanceof EngineFailure) {
      showUnder(null, $('other-message'), message('failed'));
    } else {
      throw e;
    }
  }
  handoutSoon();
  // The layout is part of the redraw: it is asked for here to be timed.
  void document.body.offsetHeight;
  state.lastUpdateMs = performance.now() - started;
  state.updates += 1;
  keepLink();
}

let pending = 0;
function soon() {
  cancelAnimationFrame(pending);
  pending = requestAnimationFrame(update);
}

// A paste fills the table, or is refused as a whole with the program's
// count message; either way the table is judged again.
function paste(text) {
  const withPriority = priorityAsked();
  const read = rowsFromPaste(text, withPriority ? 4 : 3);
  const status = $('paste-status');
  state.pasted = { text, withPriority };
  if (read.priorityOn !== undefined) {
    status.textContent = message('priorityFirst', read.priorityOn);
    status.classList.add('refused');
    return false;
  }
  if (read.rows === undefined) {
    status.textContent = countRefusal(read.count);
    status.classList.add('refused');
    return false;
  }
  status.classList.remove('refused');
  status.textContent = read.rows.length > 0 ? message('pasted', read.rows.length) : '';
  if (read.rows.length > 0) setRows(read.rows);
  return read.rows.length > 0;
}

// Practice and the link --------------------------------------------------------

function practiceSettings() {
  return { seed: $('seed').value, n: $('count').value, A: $('max-arrival').value, S: $('max-service').value,
    P: $('max-priority').value };
}

function setPracticeSettings(p) {
  $('seed').value = p.seed;
  $('count').value = p.n;
  $('max-arrival').value = p.A;
  $('max-service').value = p.S;
  $('max-priority').value = p.P;
}

function setPractice(on) {
  state.practice = on;
  $('practice-mode').checked = on;
  document.body.classList.toggle('practice', on);
  for (const input of $('process-table').querySelectorAll('input')) input.readOnly = on;
  $('typical').disabled = on;
  allowAdding();
  $('paste-box').hidden = on;
  for (const b of $('process-table').querySelectorAll('.remove')) b.disabled = on;
}

// The options an exercise is drawn with: only its processes are read from
// the answer, which the console draws with priorities when a priority
// discipline is among those chosen and without them otherwise, so that one
// discipline, a priority one where any is chosen, draws the same processes
// as them all for a tenth of the answer. With none chosen the options are
// as they stand, to be refused as the console refuses them.
function drawingArguments() {
  const chosen = chosenNames();
  const one = state.disciplines.find((d) => d.priority && chosen.includes(d.name))?.name ?? chosen[0];
  const rest = chosenArguments().filter((a) => !a.startsWith('--disciplines='));
  return one === undefined ? chosenArguments() : [`--disciplines=${one}`, ...rest];
}

// The engine's exercise for the settings fills the table, read-only; every
// answer and marking of the last one is dropped.
function drawExercise() {
  const box = $('practice-message');
  box.hidden = true;
  box.textContent = '';
  // Refused or failed, the exercise on show stays, and so does its link;
  // its marking, made before, is dropped.
  const refused = (text) => {
    dropMarks();
    box.textContent = text;
    box.hidden = false;
    $('practice-mode').checked = state.practice;
    return false;
  };
  const settings = practiceSettings();
  let answer;
  try {
    answer = ask('run', [], ['', ...exerciseArguments(settings), ...drawingArguments()]);
  } catch (e) {
    return refused(message(e instanceof InputTooLong ? 'tooLong' : 'failed'));
  }
  if (answer.documents.length === 0) return refused(answer.messages.join('\n'));
  state.drawn = settings;
  const doc = answer.documents[0];
  setRows(doc.processes.map((p) => [p.name, String(p.arrival), String(p.service), String(p.priority ?? 0)]));
  state.answers = {};
  state.marks = {};
  state.revealed = new Set();
  state.drawnWithPriority = priorityAsked();
  state.drawnArguments = exerciseArguments(practiceSettings());
  state.pasted = null;
  setPractice(true);
  return true;
}

// The handout that a practice round prints: the engine's, for the
// exercise drawn and the options chosen.
function showHandout() {
  const body = $('handout').querySelector('.handout-body');
  let sheet = null;
  if (state.practice && state.drawnArguments) {
    try {
      sheet = ask('worksheet', [], [...state.drawnArguments, ...chosenArguments()]);
    } catch {
      sheet = null;
    }
  }
  setHtml(body, sheet?.status === 0 ? handoutMarkup(sheet.markdown) : html``);
}

// The handout is seen on paper alone: it is asked for after a redraw, in a
// task of its own, and at the latest before printing.
let handoutDue = false;
function handoutNow() {
  if (!handoutDue) return;
  handoutDue = false;
  showHandout();
}
function handoutSoon() {
  if (handoutDue) return;
  handoutDue = true;
  setTimeout(handoutNow);
}

// The options as the link holds them: each only where it is not the default.
function linkOptions() {
  const chosen = chosenNames();
  const defaults = state.disciplines.filter((d) => d.default).map((d) => d.name);
  const q = $('quantum').value.trim();
  const levels = $('levels').value.trim();
  return {
    d: chosen.join(',') !== defaults.join(',') ? chosen.join(',') : null,
    q: q !== DEFAULT_QUANTUM ? q : null,
    Q: levels !== DEFAULT_LEVELS ? levels : null,
  };
}

// The address's fragment follows the page; null when it would be too long,
// and then the address holds none.
function linkOfPage() {
  const s = linkOptions();
  if (state.practice) s.practice = state.drawn;
  else {
    s.rows = tableRows();
    s.withPriority = priorityAsked();
  }
  const fragment = linkFragment(s);
  return fragment.length > MOST_LINK_CHARS ? null : fragment;
}

function keepLink() {
  const fragment = linkOfPage();
  state.link = fragment;
  const status = $('link-status');
  status.textContent = fragment === null ? message('linkTooLong') : '';
  status.classList.toggle('refused', fragment === null);
  const address = `${location.href.replace(/#.*$/, '')}${fragment === null ? '' : `#${fragment}`}`;
  // A printed practice round carries the link that opens it again.
  $('print-link').textContent = state.practice && fragment !== null ? address : '';
  if (address === location.href) return;
  try {
    history.replaceState(null, '', address);
  } catch {
    // Where the address cannot be changed the link is still copied.
  }
}

// `text` on the clipboard, said in `status`; without clipboard access
// (file:// in some browsers) the text is selected in a box named `name`,
// for Ctrl+C.
async function copyText(text, status, name) {
  try {
    await navigator.clipboard.writeText(text);
    status.textContent = message('copied');
  } catch {
    const box = document.createElement('textarea');
    box.value = text;
    box.className = 'copy-box';
    box.setAttribute('aria-label', name);
    status.replaceChildren(box);
    box.select();
    status.append(message('pressCopy'));
  }
}

async function copyLink() {
  keepLink();
  const status = $('link-status');
  if (state.link === null) return;
  await copyText(`${location.href.replace(/#.*$/, '')}#${state.link}`, status, message('link'));
}

// The state of the address's fragment, if it holds one: null when it holds
// none, else how many rows it held past the console's most (0 for none),
// which are left out.
function openLink() {
  const s = stateOfFragment(location.hash);
  if (s === null) return null;
  if (s.d !== null) {
    const chosen = new Set(s.d.split(','));
    for (const d of state.disciplines) $(`d-${d.name}`).checked = chosen.has(d.name);
  }
  if (s.q !== null) $('quantum').value = s.q;
  if (s.Q !== null) $('levels').value = s.Q;
  if (s.practice) {
    setPracticeSettings(s.practice);
    drawExercise();
  } else {
    setRows(s.rows.slice(0, mostRows()));
  }
  return s.rows?.length > mostRows() ? s.rows.length : 0;
}

// Sorting ---------------------------------------------------------------------

// A cell's figure as a number, from the exact value where it has one; null
// for a name, a "-" or an empty cell, which sort by their text after them.
function cellNumber(c) {
  const v = c.dataset.value ?? c.textContent.replace(/\*$/, '');
  return v.trim() !== '' && Number.isFinite(Number(v)) ? Number(v) : null;
}

// The table's body by the heading's column: ascending, then descending at
// the next click; the means stay at the foot. Stable, so that rows equal in
// the column keep the order the switch gave them.
function sortBy(th) {
  const table = th.closest('table');
  const column = th.cellIndex;
  const ascending = th.getAttribute('aria-sort') !== 'ascending';
  for (const other of th.parentElement.cells) other.removeAttribute('aria-sort');
  th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
  const body = table.tBodies[0];
  const rows = [...body.rows];
  const sign = ascending ? 1 : -1;
  rows.sort((a, b) => {
    const x = cellNumber(a.cells[column]);
    const y = cellNumber(b.cells[column]);
    if (x !== null && y !== null) return sign * (x - y);
    if (x !== null || y !== null) return x !== null ? -1 : 1;
    return sign * a.cells[column].textContent.localeCompare(b.cells[column].textContent);
  });
  body.append(...rows);
}

// Setting up ------------------------------------------------------------------

// The chart of a download button as a picture of its own, drawn again with
// its own patterns and styles, to stand alone.
function chartPicture(button) {
  const svg = $(button.dataset.chart).querySelector('svg');
  if (!svg || !state.answer) return null;
  const doc = state.answer.documents[0];
  const index = button.dataset.section;
  const width = Number(svg.getAttribute('width'));
  const text = index === undefined
    ? meansChartSvg(doc.sections, state.answer.figures[0], width, state.texts.headings.comparison.slice(1), message, true)
    : ganttSvg(doc, doc.sections[Number(index)], width, message, true).svg;
  return slideSvg(text, button.dataset.title);
}

function save(href, file) {
  const a = document.createElement('a');
  a.href = href;
  a.download = file;
  a.click();
}

// As SVG, or as PNG at twice the picture's size, sharp on a projector.
async function downloadChart(button) {
  const text = chartPicture(button);
  if (text === null) return;
  const svgHref = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(text);
  if (button.dataset.png === undefined) {
    save(svgHref, button.dataset.file);
    return;
  }
  const width = Number(/ width="([\d.]+)"/.exec(text)[1]);
  const height = Number(/ height="([\d.]+)"/.exec(text)[1]);
  const image = new Image();
  image.src = svgHref;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = 2 * width;
  canvas.height = 2 * height;
  const g = canvas.getContext('2d');
  g.scale(2, 2);
  g.drawImage(image, 0, 0, width, height);
  save(canvas.toDataURL('image/png'), button.dataset.file);
}

async function copyReport() {
  let text = '';
  try {
    const answer = state.input ? ask('report', [], [state.input.text, ...state.input.args]) : { report: '' };
    if (answer.reportTooLong) {
      $('copy-status').textContent = message('reportTooLong');
      return;
    }
    text = answer.report;
  } catch {
    clearResults();
    dropMarks();
    showUnder(null, $('other-message'), message('failed'));
    return;
  }
  await copyText(text, $('copy-status'), message('report'));
}

// The whole name of a result's process, asked for by pointing at its cell.
function nameTip(e) {
  const th = e.target.closest('th.name');
  if (!th || th.title || !state.answer) return;
  th.title = state.answer.documents[0].processes[Number(th.dataset.process)].name;
}

function start() {
  const texts = ask('texts', [], []);
  state.texts = texts;
  state.disciplines = texts.disciplines;
  // The charts' patterns and styles, once for every chart the page shows.
  setHtml($('patterns'), trusted(`<defs>${patternDefs(100)}</defs><style>${GANTT_STYLE}${MEANS_STYLE}</style>`));
  setHtml($('discipline-boxes'), html`${state.disciplines.map((d) => html`<label><input type="checkbox"
 id="d-${d.name}" value="${d.name}" ${d.default ? trusted('checked') : ''}> ${d.title} <small>${d.name}</small></label>`)}`);
  for (const f of FIELDS) $('process-table').querySelector(`thead [data-field="${f}"]`).textContent = texts.fields[f];
  // The page's headings and buttons that are texts of the catalog.
  $('input-title').textContent = texts.headings.results[0];
  $('disciplines-legend').textContent = texts.headings.comparison[0];
  $('comparison-title').textContent = message('comparison');
  $('remove-heading').textContent = message('remove');
  for (const b of $('comparison').querySelectorAll('button.download')) {
    const png = b.dataset.png !== undefined;
    b.textContent = message(png ? 'downloadPng' : 'downloadSvg');
    b.dataset.file = `${message('comparison')}.${png ? 'png' : 'svg'}`;
  }
  setHtml($('comparison-table').tHead, html`<tr>${texts.headings.comparison.map(sortableHeading)}</tr>`);
  setRows(TYPICAL_ROWS);
  $('seed').value = randomSeed();
  const linked = openLink();
  $('practice-mode').addEventListener('change', () => {
    if ($('practice-mode').checked) drawExercise();
    else setPractice(false);
    update();
  });
  $('draw').addEventListener('click', () => { if (drawExercise()) update(); });
  $('practice').addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && e.target.matches('.practice-fields input')) {
      e.preventDefault();
      if (drawExercise()) update();
    }
  });
  $('copy-link').addEventListener('click', copyLink);
  $('sections').addEventListener('input', (e) => {
    const box = e.target.closest('.answers');
    if (!box) return;
    keepAnswer(e.target);
    dropMarks(Number(box.dataset.section));
  });
  $('sections').addEventListener('click', (e) => {
    const box = e.target.closest('.answers');
    if (!box) return;
    if (e.target.closest('button.check')) checkSection(Number(box.dataset.section));
    if (e.target.closest('button.reveal')) revealSection(Number(box.dataset.section));
  });
  // An edit of the table stands: no paste is read again over it.
  $('process-table').addEventListener('input', () => { state.pasted = null; soon(); });
  $('process-table').addEventListener('click', (e) => {
    const button = e.target.closest('.remove');
    if (!button) return;
    const tr = button.closest('tr');
    const next = tr.nextElementSibling ?? tr.previousElementSibling;
    tr.remove();
    state.pasted = null;
    numberRows();
    (next ? next.querySelector('.remove') : $('add-row')).focus();
    update();
  });
  $('add-row').addEventListener('click', () => {
    const rows = tableRows();
    const last = rows[rows.length - 1];
    const arrival = last && /^-?\d+$/.test(last[1].trim()) ? last[1].trim() : '0';
    state.pasted = null;
    addRow([`P${rows.length + 1}`, arrival, '1', '0'], true);
    update();
  });
  $('typical').addEventListener('click', () => { state.pasted = null; setRows(TYPICAL_ROWS); update(); });
  $('paste').addEventListener('input', () => { if (paste($('paste').value)) soon(); });
  // Other options make other sections: a marking no longer stands.
  // A priority discipline ticked or unticked draws the exercise again, with
  // or without priorities, as the console would.
  // So does the last paste, read again with or without priorities, unless
  // the table has been changed since.
  const optionsChanged = () => {
    dropMarks();
    if (state.practice && priorityAsked() !== state.drawnWithPriority) drawExercise();
    if (!state.practice && state.pasted && priorityAsked() !== state.pasted.withPriority) paste(state.pasted.text);
    soon();
  };
  $('options').addEventListener('input', optionsChanged);
  $('options').addEventListener('change', optionsChanged);
  document.addEventListener('click', (e) => {
    const button = e.target.closest('.download');
    if (button) downloadChart(button);
    const th = e.target.closest('th.sortable');
    if (th) sortBy(th);
  });
  document.addEventListener('keydown', (e) => {
    const th = e.target.closest?.('th.sortable');
    if (th && (e.key === 'Enter' || e.key === ' ')) {
      e.preventDefault();
      sortBy(th);
    }
  });
  $('copy-report').addEventListener('click', copyReport);
  // A block's times, shown below its chart for the pointer and the keyboard.
  const detail = (e) => {
    const block = e.target.closest('[data-start]');
    const figure = e.target.closest('figure');
    if (block && figure) figure.querySelector('.detail').textContent = block.querySelector('title')?.textContent ?? '';
  };
  $('sections').addEventListener('focusin', detail);
  $('sections').addEventListener('mouseover', detail);
  $('sections').addEventListener('mouseover', nameTip);
  $('sections').addEventListener('focusin', nameTip);
  $('sections').addEventListener('toggle', (e) => {
    if (e.target.matches?.('details.trace') && e.target.open) openTrace(e.target);
  }, true);
  $('sections').addEventListener('click', traceClicked);
  $('sections').addEventListener('click', chartClicked);
  $('sections').addEventListener('keydown', traceKey);
  window.addEventListener('beforeprint', fillAll);
  let width = window.innerWidth;
  let resized = 0;
  window.addEventListener('resize', () => {
    if (window.innerWidth === width) return;
    width = window.innerWidth;
    mainWidth = null;
    cancelAnimationFrame(resized);
    resized = requestAnimationFrame(redrawCharts);
  });
  if (typeof ResizeObserver !== 'undefined') {
    new ResizeObserver(() => {
      if (mainWidth === null || measuredWidth() === mainWidth) return;
      mainWidth = null;
      cancelAnimationFrame(resized);
      resized = requestAnimationFrame(redrawCharts);
    }).observe($('main'));
  }
  update();
  // Said until the next change: the table is the link's first rows.
  if (linked > 0) showUnder(null, $('count-message'), message('linkCut', linked, mostRows()));
  $('main').setAttribute('aria-busy', 'false');
  window.schedPage = {
    state,
    setInput(text) {
      if (paste(text)) update();
      return state.lastUpdateMs;
    },
    redraw() { update(); return state.lastUpdateMs; },
    // For the tests: the next engine call traps; a promise of the engine.
    trapNextCall,
    whenReady,
    fillAll,
    ready: true,
  };
}

startEngine().then(start);
