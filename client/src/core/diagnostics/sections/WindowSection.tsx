import { AppWindow, BellRing, MousePointerClick, RefreshCw } from 'lucide-react';
import {
  isWindowFocused,
  isWindowMaximized,
  isWindowMinimized,
  isWindowVisible,
  requestWindowAttention,
  setWindowFocus,
  showWindow,
  unminimizeWindow,
} from '../../host';
import type { HostWindowState } from '../../shell/useHostWindowState';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { LogList } from '../LogList';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';
import type { LogEntry } from '../useLog';

const BRING_FORWARD_DELAY_MS = 3000;

export interface WindowSectionProps {
  state: HostWindowState;
  events: readonly LogEntry[];
}

async function readStates() {
  const [focused, visible, minimized, maximized] = await Promise.all([
    isWindowFocused(),
    isWindowVisible(),
    isWindowMinimized(),
    isWindowMaximized(),
  ]);
  return { focused, visible, minimized, maximized };
}

/** Waits, then brings the window forward the way an opened notification does. */
async function bringForwardLater() {
  await new Promise((resolve) => setTimeout(resolve, BRING_FORWARD_DELAY_MS));
  if (await isWindowMinimized()) await unminimizeWindow();
  await showWindow();
  await setWindowFocus();
  await requestWindowAttention();
  return null;
}

function show(value: unknown): string {
  return value === null || value === undefined ? '—' : JSON.stringify(value);
}

export function WindowSection({ state, events }: WindowSectionProps) {
  const [states, runStates] = useAction();
  const [action, runAction] = useAction();

  return (
    <Card
      title="Window"
      description="Live from the focus and resize notifications; controls act on this window."
      icon={<AppWindow size={18} strokeWidth={1.75} />}
    >
      <dl className="facts facts--inline">
        <div className="facts__row">
          <dt>Focused</dt>
          <dd>
            <output data-testid="out-window-focused">{show(state.focused)}</output>
          </dd>
        </div>
        <div className="facts__row">
          <dt>Maximized</dt>
          <dd>
            <output data-testid="out-window-maximized">{show(state.maximized)}</output>
          </dd>
        </div>
        <div className="facts__row">
          <dt>Size</dt>
          <dd>
            <output data-testid="out-window-size">
              {state.size ? `${state.size.width} × ${state.size.height}` : '—'}
            </output>
          </dd>
        </div>
      </dl>
      <div className="actions">
        <Button
          icon={<RefreshCw size={16} strokeWidth={1.75} />}
          data-testid="btn-window-states"
          onClick={() => void runStates(readStates)}
        >
          Read states
        </Button>
        <Button
          icon={<BellRing size={16} strokeWidth={1.75} />}
          data-testid="btn-window-attention"
          onClick={() =>
            void runAction(async () => {
              await requestWindowAttention();
              return null;
            })
          }
        >
          Request attention
        </Button>
        <Button
          variant="ghost"
          icon={<MousePointerClick size={16} strokeWidth={1.75} />}
          data-testid="btn-window-bring-forward"
          onClick={() => void runAction(bringForwardLater)}
        >
          Bring forward in 3 s
        </Button>
      </div>
      <OutputLine label="States" result={states} testId="out-window-states" />
      <OutputLine label="Action" result={action} testId="out-window-action" />
      <LogList label="Window events" entries={events} testId="log-window" />
    </Card>
  );
}
