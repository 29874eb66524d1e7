import { Copy, Minus, Square, X } from 'lucide-react';
import { closeWindow, minimizeWindow, toggleMaximizeWindow } from '../host';
import { ParluneGlyph } from './ParluneGlyph';
import { useWindowDrag } from './useWindowDrag';
import './TitleBar.css';

export interface TitleBarProps {
  /** The window controls exist only in the desktop application. */
  withControls: boolean;
  maximized: boolean;
}

// The window controls keep these labels in every interface language.
const LABELS = {
  minimize: 'Küçült',
  maximize: 'Büyüt',
  restore: 'Eski boyuta getir',
  close: 'Kapat',
} as const;

function report(action: string) {
  return (failure: unknown) => console.warn(`[app] window ${action} failed`, failure);
}

/** The frameless window's own title bar: the product mark, the drag area and the window controls. */
export function TitleBar({ withControls, maximized }: TitleBarProps) {
  const drag = useWindowDrag(report);
  const maximizeLabel = maximized ? LABELS.restore : LABELS.maximize;
  return (
    <header className="titlebar" data-testid="titlebar">
      <div className="titlebar__drag" data-testid="titlebar-drag" {...drag}>
        <ParluneGlyph className="titlebar__mark" />
        <span className="titlebar__title">Parlune</span>
      </div>
      {withControls ? (
        <div className="titlebar__controls">
          <button
            type="button"
            className="titlebar__button"
            aria-label={LABELS.minimize}
            title={LABELS.minimize}
            data-testid="titlebar-minimize"
            onClick={() => void minimizeWindow().catch(report('minimize'))}
          >
            <Minus size={16} strokeWidth={1.75} aria-hidden="true" />
          </button>
          <button
            type="button"
            className="titlebar__button"
            aria-label={maximizeLabel}
            title={maximizeLabel}
            data-testid="titlebar-maximize"
            data-maximized={maximized}
            onClick={() => void toggleMaximizeWindow().catch(report('maximize'))}
          >
            {maximized ? (
              <Copy size={14} strokeWidth={1.75} aria-hidden="true" />
            ) : (
              <Square size={13} strokeWidth={1.75} aria-hidden="true" />
            )}
          </button>
          <button
            type="button"
            className="titlebar__button titlebar__button--close"
            aria-label={LABELS.close}
            title={LABELS.close}
            data-testid="titlebar-close"
            onClick={() => void closeWindow().catch(report('close'))}
          >
            <X size={16} strokeWidth={1.75} aria-hidden="true" />
          </button>
        </div>
      ) : null}
    </header>
  );
}
