// Markup built from templates that escape by default: every value put into
// an `html` template is escaped, except markup made by `html` itself (and
// arrays of either, joined), so that no text of the user's or the engine's
// can become an element or an attribute.

export class Markup {
  constructor(text) { this.text = text; }
  toString() { return this.text; }
}

export function escapeXml(text) {
  return String(text).replace(/[&<>"']/g, (c) => ({
    '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;',
  })[c]);
}

function piece(value) {
  if (value instanceof Markup) return value.text;
  if (Array.isArray(value)) return value.map(piece).join('');
  if (value === null || value === undefined || value === false) return '';
  return escapeXml(value);
}

export function html(strings, ...values) {
  let text = strings[0];
  for (let i = 0; i < values.length; ++i) text += piece(values[i]) + strings[i + 1];
  return new Markup(text);
}

// Markup already made elsewhere and trusted as such: the charts' SVG text,
// which gantt.js escapes as it builds it.
export function trusted(text) { return new Markup(text); }

// The only way the page puts markup into an element.
export function setHtml(element, markup) {
  if (!(markup instanceof Markup)) throw new TypeError('setHtml takes html`...` markup');
  element.innerHTML = markup.text;
}

export function replaceWithHtml(element, markup) {
  if (!(markup instanceof Markup)) throw new TypeError('replaceWithHtml takes html`...` markup');
  element.outerHTML = markup.text;
}
