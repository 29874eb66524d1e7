import { Tooltip } from '../ui';
import type { Signal } from './signals';
import './SignalBars.css';

const BARS = [1, 2, 3, 4] as const;

/** Four rising bars; the lit ones show the link's quality. */
export function SignalBars({ signal, testId }: { signal: Signal; testId: string }) {
  return (
    <Tooltip content={signal.tooltip}>
      <span
        className="signal-bars"
        role="img"
        aria-label={signal.tooltip}
        data-testid={testId}
        data-bars={signal.bars}
        data-offline={signal.offline || undefined}
        tabIndex={0}
      >
        {BARS.map((bar) => (
          <span
            key={bar}
            className="signal-bars__bar"
            data-lit={bar <= signal.bars || undefined}
            style={{ height: `${String(3 + bar * 2)}px` }}
          />
        ))}
      </span>
    </Tooltip>
  );
}
