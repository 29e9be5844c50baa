// The printed handout of a practice round: the engine's Markdown handout
// (the document `--worksheet -f markdown` writes) laid out as markup. Only
// the forms that document uses are read: the exercise's line and the other
// paragraphs, `#` and `##` headings, tables, and the page break between
// cycles; every word and figure is the engine's.
import { html } from '#html';

const PAGE_BREAK = '<div style="page-break-after: always"></div>';

// A cell's or a line's text as written before it was escaped: `\X` is X
// for punctuation X, `&amp;` is &; `\x1F`, a control byte shown, stays.
function unescaped(text) {
  return text.replace(/\\([!-/:-@[-`{-~])|&amp;/g, (whole, c) => c ?? '&');
}

// The cells of a table row, split at each `|` not escaped.
function cellsOf(line) {
  const cells = [];
  let cell = '';
  for (let i = 1; i < line.length; ++i) {
    const c = line[i];
    if (c === '\\' && i + 1 < line.length) {
      cell += c + line[++i];
    } else if (c === '|') {
      cells.push(unescaped(cell.trim()));
      cell = '';
    } else {
      cell += c;
    }
  }
  return cells;
}

function tableMarkup(rows) {
  // The second row is the delimiter's: ---: sets a column to the right.
  const right = cellsOf(rows[1]).map((d) => d.endsWith(':'));
  const cell = (tag, text, k) => (tag === 'th'
    ? html`<th scope="col" class="${right[k] ? 'figure' : ''}">${text}</th>`
    : html`<td class="${right[k] ? 'figure' : ''}">${text}</td>`);
  return html`<table><thead><tr>${cellsOf(rows[0]).map((t, k) => cell('th', t, k))}</tr></thead>
<tbody>${rows.slice(2).map((r) => html`<tr>${cellsOf(r).map((t, k) => cell('td', t, k))}</tr>`)}</tbody></table>`;
}

// The handout's markup from the engine's Markdown.
export function handoutMarkup(markdown) {
  const lines = markdown.split('\n');
  const parts = [];
  for (let i = 0; i < lines.length; ++i) {
    const line = lines[i];
    if (line.trim() === '') continue;
    if (line === PAGE_BREAK) {
      parts.push(html`<div class="page-break"></div>`);
    } else if (line.startsWith('|')) {
      const rows = [];
      while (i < lines.length && lines[i].startsWith('|')) rows.push(lines[i++]);
      --i;
      parts.push(tableMarkup(rows));
    } else if (line.startsWith('## ')) {
      parts.push(html`<h3>${unescaped(line.slice(3))}</h3>`);
    } else if (line.startsWith('# ')) {
      parts.push(html`<h2>${unescaped(line.slice(2))}</h2>`);
    } else {
      parts.push(html`<p>${unescaped(line)}</p>`);
    }
  }
  return html`${parts}`;
}
