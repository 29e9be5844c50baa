// The page's state as a link, and the pieces of a practice round that are
// not the engine's: the arguments that draw an exercise, the answers typed
// into a section written as an answer file, and the engine's marking laid
// onto the cells it judged. No figure or verdict is worked out here.

// A fragment longer than this gives no link: some mail and chat programs
// cut longer addresses.
export const MOST_LINK_CHARS = 8000;

export const PRACTICE_DEFAULTS = { n: '5', A: '10', S: '10', P: '5' };

// The fields of a process's answer, in the order of an answer file's line,
// and those of the means' line.
export const ANSWER_FIELDS = ['finish', 'turnaround', 'weighted', 'waiting', 'response'];
export const MEAN_FIELDS = ['turnaround', 'weighted', 'waiting', 'response'];

// How many fields a line sends of those filled in from its first: an answer
// file takes a process's finish, its first three fields or all five, and the
// first two means or all four.
const PROCESS_LINE_COUNTS = [1, 3, 5];
const MEANS_LINE_COUNTS = [2, 4];
function sentCount(filled, counts) {
  let sent = 0;
  for (const c of counts) if (c <= filled) sent = c;
  return sent;
}

function filledCount(values) {
  let n = 0;
  while (n < values.length && values[n].trim() !== '') ++n;
  return n;
}

// A fresh seed: any of 0 to 2^64 - 1, as a decimal string (a Number cannot
// hold them all).
export function randomSeed() {
  const words = new BigUint64Array(1);
  globalThis.crypto.getRandomValues(words);
  return words[0].toString();
}

// The generator's arguments for the practice settings.
export function exerciseArguments(practice) {
  return ['-r', practice.seed.trim(), '-n', practice.n.trim(), `--max-arrival=${practice.A.trim()}`,
    `--max-service=${practice.S.trim()}`, `--max-priority=${practice.P.trim()}`];
}

// The fragment of a state: {practice: {seed, n, A, S, P}} or {rows: [[name,
// arrival, service, priority]]}, with {d, q, Q} only where they are not
// the defaults (null or '' for a default). Search parameters, written out
// here so that the processes' ':' and ';' stay readable: only a name, and
// any value, is percent-encoded.
export function linkFragment(s) {
  const params = [['v', '1']];
  if (s.practice) {
    for (const k of ['seed', 'n', 'A', 'S', 'P']) params.push([k, s.practice[k].trim()]);
  } else {
    params.push(['p', s.rows.map((r) => [encoded(r[0]), ...[r[1], r[2], ...(s.withPriority ? [r[3]] : [])]
      .map((v) => encoded(v.trim()))].join(':')).join(';')]);
  }
  for (const k of ['d', 'q', 'Q']) if (s[k]) params.push([k, encoded(s[k]).replace(/%2C/g, ',')]);
  return params.map(([k, v]) => `${k}=${v}`).join('&');
}

// A lone surrogate, which has no UTF-8 form, goes into a link as U+FFFD.
function encoded(text) {
  return encodeURIComponent(typeof text.toWellFormed === 'function' ? text.toWellFormed() : text.replace(/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, '\ufffd'));
}

function decoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    // Cut in a sequence, it stays as it came; the engine judges it.
    return text;
  }
}

// The state of a fragment (with or without its '#'); null when it is none
// of this page's.
export function stateOfFragment(fragment) {
  const params = new Map();
  for (const pair of fragment.replace(/^#/, '').split('&')) {
    const at = pair.indexOf('=');
    if (at > 0) params.set(pair.slice(0, at), pair.slice(at + 1));
  }
  if (params.get('v') !== '1') return null;
  const value = (k) => (params.has(k) ? decoded(params.get(k)) : null);
  const s = { d: value('d'), q: value('q'), Q: value('Q') };
  if (params.has('seed')) {
    s.practice = {};
    for (const k of ['seed', 'n', 'A', 'S', 'P']) s.practice[k] = value(k) ?? PRACTICE_DEFAULTS[k] ?? '';
    return s;
  }
  if (!params.has('p')) return null;
  s.rows = params.get('p').split(';').filter((p) => p !== '').map((p) => {
    const [name, arrival = '', service = '', priority = '0'] = p.split(':').map(decoded);
    return [name, arrival, service, priority];
  });
  return s;
}

// The answers of one section as answer-file lines: its name (or its title
// where a name would fit several sections), then per process its name and
// the fields answered, up to the first one left blank, as many as a line
// takes; then the means likewise. `answers[i]` holds process i's fields by
// ANSWER_FIELDS, `means` the means by MEAN_FIELDS, `meanWord` the means'
// word as the tables print it.
export function answerLines(label, names, answers, means, meanWord) {
  const lines = [label];
  names.forEach((name, i) => {
    const values = answers[i] ?? [];
    const sent = sentCount(filledCount(values), PROCESS_LINE_COUNTS);
    if (sent > 0) lines.push(`${name} ${values.slice(0, sent).map(oneToken).join(' ')}`);
  });
  const sent = sentCount(filledCount(means), MEANS_LINE_COUNTS);
  if (sent > 0) lines.push(`${meanWord} ${means.slice(0, sent).map(oneToken).join(' ')}`);
  return lines;
}


// A cell as one token of its line, so that nothing typed in one cell is
// read as another's: a blank inside it becomes U+00A0, which the marking
// does not split at, shows as a blank in its message and reads as no number.
function oneToken(text) {
  return text.trim().replace(/[ \t\n\v\f\r]/g, '\u00a0');
}

// Each cell's verdict from the engine's marking of a section: 'right',
// 'wrong', 'unread' (sent, but not read: the marking found a problem in its
// line, or left the process out) or 'blank' (not answered, or not sent),
// for process i's fields by ANSWER_FIELDS and for the means by MEAN_FIELDS;
// and the problem the engine said of each process's line and of the means' line.
// `problems` holds the marking's messages and beside each its line of the
// answer file (from 1), the lines being those of answerLines.
export function cellVerdicts(marked, sent, count, problems = { messages: [], lines: [] }) {
  const wrong = new Set(marked.wrong.map((w) => `${w.process}:${w.field}`));
  const missing = new Set(marked.missing);
  // The lines as answerLines writes them: the section's name, then each
  // process that sends a field, then the means.
  const ownerOfLine = [null, null];
  for (let i = 0; i < count; ++i) if (sent.fields[i]?.[0]) ownerOfLine.push(i);
  if (sent.means[0]) ownerOfLine.push('means');
  const said = new Map();
  problems.messages.forEach((m, k) => {
    const owner = ownerOfLine[problems.lines[k]];
    if (owner !== undefined && owner !== null) said.set(owner, [...(said.get(owner) ?? []), m]);
  });
  const cells = [];
  for (let i = 0; i < count; ++i) {
    cells.push(ANSWER_FIELDS.map((f, k) => {
      if (!sent.fields[i]?.[k]) return 'blank';
      if (missing.has(i) || said.has(i)) return 'unread';
      return wrong.has(`${i}:${f}`) ? 'wrong' : 'right';
    }));
  }
  const means = MEAN_FIELDS.map((f, k) => {
    if (!sent.means[k]) return 'blank';
    if (said.has('means')) return 'unread';
    return wrong.has(`null:${f}`) ? 'wrong' : 'right';
  });
  const messages = { cells: cells.map((c, i) => said.get(i) ?? []), means: said.get('means') ?? [] };
  return { cells, means, messages };
}

// Which fields of each process, and which means, answerLines sends.
export function sentFields(answers, means) {
  const sentOf = (values, width, counts) => {
    const sent = sentCount(filledCount(values), counts);
    return Array.from({ length: width }, (_, k) => k < sent);
  };
  return {
    fields: answers.map((a) => sentOf(a, ANSWER_FIELDS.length, PROCESS_LINE_COUNTS)),
    means: sentOf(means, MEAN_FIELDS.length, MEANS_LINE_COUNTS),
  };
}
