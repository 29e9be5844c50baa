// The chart's arithmetic under Node alone: the per-column shares in closed
// form against the runs counted one by one, and at magnitudes no unit loop
// could reach.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { columnShares, expandRuns, ganttSvg, unitsWithin } from '../gantt.js';

// Units of the runs within [from, to), one run at a time.
function counted(runs, from, to) {
  let units = 0;
  for (const b of expandRuns(runs)) units += Math.max(0, Math.min(to, b.end) - Math.max(from, b.start));
  return units;
}

test('shares per column equal the runs counted one by one', () => {
  let state = 5;
  const next = (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return (state >>> 8) % n;
  };
  for (let round = 0; round < 200; ++round) {
    const length = next(4);
    const period = length + next(5) + 1;
    const count = 1 + next(20);
    const train = { process: 0, start: next(30) - 10, period: count > 1 ? period : 0, length, count };
    const first = train.start - next(5);
    const last = train.start + count * period + next(5) + 1;
    const columns = 1 + next(40);
    const shares = columnShares([train], 1, first, last, columns)[0];
    const width = (last - first) / columns;
    for (let c = 0; c < columns; ++c) {
      const from = first + c * width;
      const expected = counted([train], from, from + width);
      assert.ok(Math.abs(shares[c] * width - expected) < 1e-6,
        `${JSON.stringify(train)} column ${c} of ${columns}: ${shares[c] * width} vs ${expected}`);
      assert.ok(Math.abs(unitsWithin(train, from, from + width) - expected) < 1e-6);
    }
  }
});

test('a train of a billion runs draws per pixel column at once', () => {
  const doc = {
    processes: [{ name: 'A', arrival: 0, service: 1000000000 }, { name: 'B', arrival: 0, service: 1000000000 }],
  };
  const section = {
    title: '传统的时间片轮转',
    results: [{ name: 'A', finish: 1999999999 }, { name: 'B', finish: 2000000000 }],
    runs: [{ process: 0, start: 0, period: 2, length: 1, count: 1000000000 },
      { process: 1, start: 1, period: 2, length: 1, count: 1000000000 }],
  };
  const started = performance.now();
  const { svg, mode } = ganttSvg(doc, section, 800, (key) => key);
  assert.equal(mode, 'shares');
  assert.ok(performance.now() - started < 1000);
  // Each ran half of every column: half the bar's height each.
  assert.match(svg, /class="share" data-process="0" d="M72 37h712v15h-712z"/);
});
