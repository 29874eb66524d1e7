import type { MouseEvent } from 'react';
import { Copy, Minus, Square, X } from 'lucide-react';
import { closeWindow, minimizeWindow, startWindowDragging, toggleMaximizeWindow } from '../host';
import { ParluneGlyph } from './ParluneGlyph';
import './TitleBar.css';

export interface TitleBarProps {
  title: string;
  maximized: boolean;
}

function report(action: string) {
  return (failure: unknown) => console.warn(`[app] window ${action} failed`, failure);
}

/** The frameless window's own title bar: drag area, the product mark, and the window controls. */
export function TitleBar({ title, maximized }: TitleBarProps) {
  const onDragAreaMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    if (event.detail === 2) {
      void toggleMaximizeWindow().catch(report('maximize'));
      return;
    }
    void startWindowDragging().catch(report('drag'));
  };

  return (
    <header className="titlebar" data-testid="titlebar">
      <div className="titlebar__drag" data-testid="titlebar-drag" onMouseDown={onDragAreaMouseDown}>
        <ParluneGlyph className="titlebar__mark" />
        <span className="titlebar__title">{title}</span>
      </div>
      <div className="titlebar__controls">
        <button
          type="button"
          className="titlebar__button"
          aria-label="Minimize"
          title="Minimize"
          data-testid="titlebar-minimize"
          onClick={() => void minimizeWindow().catch(report('minimize'))}
        >
          <Minus size={16} strokeWidth={1.75} aria-hidden="true" />
        </button>
        <button
          type="button"
          className="titlebar__button"
          aria-label={maximized ? 'Restore' : 'Maximize'}
          title={maximized ? 'Restore' : 'Maximize'}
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
          aria-label="Close"
          title="Close"
          data-testid="titlebar-close"
          onClick={() => void closeWindow().catch(report('close'))}
        >
          <X size={16} strokeWidth={1.75} aria-hidden="true" />
        </button>
      </div>
    </header>
  );
}
