import { clockTime } from './format';
import type { LogEntry } from './useLog';
import './LogList.css';

export interface LogListProps {
  entries: readonly LogEntry[];
  testId: string;
  label: string;
  empty?: string;
}

/** Received messages, newest last; each payload sits in its own `code` element. */
export function LogList({ entries, testId, label, empty = 'Nothing received yet' }: LogListProps) {
  return (
    <div className="log">
      <span className="log__label">{label}</span>
      <ol
        className="log__list"
        data-testid={testId}
        data-count={entries.length}
        aria-label={label}
        aria-live="polite"
        tabIndex={0}
      >
        {entries.map((entry) => (
          <li key={entry.id} className="log__entry">
            <time className="log__time" dateTime={entry.at.toISOString()}>
              {clockTime(entry.at)}
            </time>
            <code className="log__payload">{entry.text}</code>
          </li>
        ))}
      </ol>
      {entries.length === 0 ? (
        <span className="log__empty" aria-hidden="true">
          {empty}
        </span>
      ) : null}
    </div>
  );
}
