const units = ['B', 'KB', 'MB', 'GB'] as const;

/** "0 B", "512 B", "1.5 KB", "3.2 GB": whole bytes, one decimal above, binary steps, GB at most. */
export function formatByteSize(bytes: number): string {
  if (!Number.isFinite(bytes) || bytes <= 0) return '0 B';
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${unit === 0 ? Math.round(value) : value.toFixed(1)} ${units[unit]}`;
}
