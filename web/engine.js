// The page's way into the engine (web/engine_main.cpp, built with
// Emscripten as the factory createSchedEngine): each request written into
// the engine's heap, never onto its stack, and freed; the answer read back
// as JSON. After any failure of a call (a trap, an exception, memory
// exhausted) the instance is dropped and a fresh one made, since what a
// failed call left in its memory cannot be trusted.

// The most bytes a request may hold; a longer one is refused before the
// engine is called.
export const MOST_BYTES = 16 * 1024 * 1024;

export class EngineFailure extends Error {}
export class InputTooLong extends Error {}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

let instance = null;
let starting = null;
let trapNext = false;

// Makes a fresh instance; resolves when it is ready.
export function startEngine() {
  instance = null;
  starting = globalThis.createSchedEngine().then((m) => { instance = m; });
  return starting;
}

export function engineReady() { return instance !== null; }
export function whenReady() { return starting; }

// For the tests: the next call traps inside the engine.
export function trapNextCall() { trapNext = true; }

// A text's UTF-8 bytes; a lone surrogate, which has none, as the three bytes
// its code unit would take (ED A0..BF ..), so that the engine can refuse it
// rather than see U+FFFD.
export function bytesOf(text) {
  if (text instanceof Uint8Array) return text;
  if (typeof text.isWellFormed !== 'function' || text.isWellFormed()) return encoder.encode(text);
  const out = [];
  for (let i = 0; i < text.length; ++i) {
    const c = text.codePointAt(i);
    if (c > 0xffff) ++i;
    if (c < 0x80) {
      out.push(c);
    } else if (c < 0x800) {
      out.push(0xc0 | (c >> 6), 0x80 | (c & 63));
    } else if (c < 0x10000) {
      out.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
    } else {
      out.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 63), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
    }
  }
  return Uint8Array.from(out);
}

// Asks `question` with its numbers and its parts (texts or bytes); the
// answer parsed. Throws InputTooLong, or EngineFailure once the failed
// instance is dropped.
export function ask(question, numbers, parts) {
  const bodies = parts.map(bytesOf);
  let size = 0;
  for (const b of bodies) size += b.length;
  if (size > MOST_BYTES) throw new InputTooLong();
  const m = instance;
  if (m === null) throw new EngineFailure('the engine is starting');
  const header = encoder.encode([question, ...numbers, ...bodies.map((b) => b.length)].join(' ') + '\n');
  size += header.length;
  try {
    if (trapNext) {
      trapNext = false;
      m._schedTrap();
    }
    const request = m._malloc(size);
    if (request === 0) throw new EngineFailure('no memory for the request');
    let at = request;
    m.HEAPU8.set(header, at);
    at += header.length;
    for (const b of bodies) {
      m.HEAPU8.set(b, at);
      at += b.length;
    }
    const answer = m._schedAsk(request, size);
    const length = m._schedAnswerLength();
    // The heap may have grown during the call: its view is taken again.
    const text = decoder.decode(m.HEAPU8.subarray(answer, answer + length));
    m._free(request);
    const value = JSON.parse(text);
    if (value.failed || value.error) throw new EngineFailure(text);
    return value;
  } catch (e) {
    startEngine();
    throw e instanceof EngineFailure ? e : new EngineFailure(String(e));
  }
}
