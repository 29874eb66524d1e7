// The figures of the samples: each side's median and spread, and the median of the run-by-run ratios.
const FIGURES = [
  // Every sample opens the channel or conversation twice (before the scroll and before the live
  // messages).
  ['open: first paint (ms)', (s) => (s.open.firstPaintMs + s.reopen.firstPaintMs) / 2],
  ['scroll: frame time median (ms)', (s) => s.scroll.medianMs],
  ['scroll: frame time p95 (ms)', (s) => s.scroll.p95Ms],
  ['scroll: frame time max (ms)', (s) => s.scroll.maxMs],
  ['scroll: dropped frames (%)', (s) => s.scroll.droppedShare * 100],
  ['scroll: long-task time (ms)', (s) => s.scroll.longTaskMs],
  ['scroll: main-thread task time (ms)', (s) => s.scroll.taskMs],
  ['scroll: of that script (ms)', (s) => s.scroll.scriptMs],
  ['scroll: of that style and layout (ms)', (s) => s.scroll.layoutMs],
  ['live: frame time median (ms)', (s) => s.live.medianMs],
  ['live: frame time p95 (ms)', (s) => s.live.p95Ms],
  ['live: frame time max (ms)', (s) => s.live.maxMs],
  ['live: dropped frames (%)', (s) => s.live.droppedShare * 100],
  ['live: long-task time (ms)', (s) => s.live.longTaskMs],
  ['live: main-thread task time (ms)', (s) => s.live.taskMs],
  ['live: of that script (ms)', (s) => s.live.scriptMs],
  ['live: of that style and layout (ms)', (s) => s.live.layoutMs],
  ['live: messages posted per second', (s) => s.live.postedPerSecond],
  ['live: messages shown', (s) => s.live.delivered],
];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

export function summarize(samples) {
  return FIGURES.map(([name, pick]) => {
    const bare = samples.bare.map(pick);
    const timeline = samples.timeline.map(pick);
    // Ratios run by run, as the two ran side by side; their median is the figure.
    const ratios = timeline.map((value, index) => (bare[index] > 0 ? value / bare[index] : NaN));
    return {
      name,
      bare: { median: median(bare), min: Math.min(...bare), max: Math.max(...bare) },
      timeline: timeline.length
        ? { median: median(timeline), min: Math.min(...timeline), max: Math.max(...timeline) }
        : null,
      ratio: ratios.length ? median(ratios) : null,
    };
  });
}

/** One table, the scopes side by side: each with its bare list, its timeline and their ratio. */
export function printTable(scopes) {
  const number = (value) => (Number.isFinite(value) ? value.toFixed(value >= 100 ? 0 : 1) : '–');
  const spread = (figure) =>
    figure ? `${number(figure.median)} (${number(figure.min)}–${number(figure.max)})` : 'not built';
  const header = ['figure'];
  for (const { label } of scopes)
    header.push(
      `${label}: bare median (min–max)`,
      `${label}: timeline median (min–max)`,
      `${label}: timeline/bare`,
    );
  const lines = [header];
  scopes[0]?.rows.forEach((row, index) => {
    const line = [row.name];
    for (const scope of scopes) {
      const figure = scope.rows[index];
      line.push(
        spread(figure.bare),
        spread(figure.timeline),
        figure.ratio === null ? '–' : number(figure.ratio),
      );
    }
    lines.push(line);
  });
  const widths = header.map((_, column) => Math.max(...lines.map((line) => line[column].length)));
  for (const line of lines)
    console.log(line.map((cell, column) => cell.padEnd(widths[column])).join('  '));
}
