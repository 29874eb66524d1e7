// The store of clean results: one empty file per key, named by the key, under two-letter folders. A hit
// refreshes the file's time; entries unused for a month are removed.
import { closeSync, existsSync, mkdirSync, openSync, readdirSync, rmSync, statSync, utimesSync } from 'node:fs';
import path from 'node:path';

const unusedLimitMs = 30 * 24 * 3600 * 1000;

export function openResultCache(folder) {
  const fileOf = (key) => path.join(folder, key.slice(0, 2), key);
  return {
    has(key) {
      const file = fileOf(key);
      if (!existsSync(file)) return false;
      const now = new Date();
      utimesSync(file, now, now);
      return true;
    },
    remember(key) {
      const file = fileOf(key);
      mkdirSync(path.dirname(file), { recursive: true });
      closeSync(openSync(file, 'w'));
    },
    prune() {
      if (!existsSync(folder)) return;
      const oldest = Date.now() - unusedLimitMs;
      for (const shard of readdirSync(folder)) {
        const shardFolder = path.join(folder, shard);
        for (const name of readdirSync(shardFolder)) {
          const file = path.join(shardFolder, name);
          if (statSync(file).mtimeMs < oldest) rmSync(file, { force: true });
        }
      }
    },
  };
}
