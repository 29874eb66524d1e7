import { useId, useRef } from 'react';
import type { KeyboardEvent, ReactNode, RefObject } from 'react';
import { X } from 'lucide-react';
import { useTranslation } from '../i18n';
import { tabbablesWithin } from './focusables';
import { IconButton } from './IconButton';
import { Portal } from './Portal';
import { useExitTransition } from './useExitTransition';
import { useFocusReturn } from './useFocusReturn';
import './Dialog.css';

/** Matches `--t-dialog`. */
const DIALOG_MOTION_MS = 240;

export type DialogSize = 'sm' | 'md' | 'lg';

export interface DialogProps {
  open: boolean;
  /** Asked to close: Escape, the close button or a press on the backdrop. */
  onClose: () => void;
  title: string;
  kicker?: string;
  description?: ReactNode;
  /** Buttons along the bottom edge, the confirming one last. */
  footer?: ReactNode;
  size?: DialogSize;
  /** False while a request of the dialog runs: nothing closes it then. */
  dismissible?: boolean;
  /** Takes focus on opening; else the first control, else the dialog itself. */
  initialFocus?: RefObject<HTMLElement | null>;
  className?: string;
  /** Names the dialog panel for tests. */
  testId?: string;
  /** The close button's accessible name; "Close" unless the dialog names its own. */
  closeLabel?: string;
  /** The dialog's accessible name when it should say more than the title. */
  label?: string;
  children?: ReactNode;
}

/** A modal layer: focus stays inside while open and goes back to the opener afterwards. */
export function Dialog({
  open,
  onClose,
  title,
  kicker,
  description,
  footer,
  size = 'md',
  dismissible = true,
  initialFocus,
  className,
  testId,
  closeLabel,
  label,
  children,
}: DialogProps) {
  const { t } = useTranslation();
  const { mounted, closing } = useExitTransition(open, DIALOG_MOTION_MS);
  const panelRef = useRef<HTMLDivElement>(null);
  const firstControlRef = useRef<HTMLElement | null>(null);
  const titleId = useId();
  const descriptionId = useId();
  useFocusReturn(open, panelRef, initialFocus ?? firstControlRef);

  if (!mounted) return null;

  const requestClose = () => {
    if (dismissible && open) onClose();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      requestClose();
      return;
    }
    if (event.key === 'Tab' && panelRef.current) keepTabInside(event, panelRef.current);
  };

  return (
    <Portal>
      <div
        className={`dialog-layer${closing ? ' dialog-layer--closing' : ''}`}
        inert={closing || undefined}
      >
        <div className="dialog-backdrop" aria-hidden="true" onPointerDown={requestClose} />
        <div
          ref={(element) => {
            panelRef.current = element;
            firstControlRef.current = element ? (firstControlIn(element) ?? null) : null;
          }}
          role="dialog"
          aria-modal="true"
          aria-label={label}
          aria-labelledby={label === undefined ? titleId : undefined}
          aria-describedby={description ? descriptionId : undefined}
          tabIndex={-1}
          className={['dialog', `dialog--${size}`, className].filter(Boolean).join(' ')}
          data-testid={testId}
          onKeyDown={onKeyDown}
        >
          <header className="dialog__header">
            <div className="dialog__titles">
              {kicker ? <p className="dialog__kicker">{kicker}</p> : null}
              <h2 className="dialog__title" id={titleId}>
                {title}
              </h2>
              {description ? (
                <p className="dialog__description" id={descriptionId}>
                  {description}
                </p>
              ) : null}
            </div>
            <IconButton
              className="dialog__close"
              label={closeLabel ?? t('common.close')}
              icon={<X />}
              size="sm"
              disabled={!dismissible}
              onClick={requestClose}
              data-dialog-close=""
            />
          </header>
          {children ? <div className="dialog__body">{children}</div> : null}
          {footer ? <footer className="dialog__footer">{footer}</footer> : null}
        </div>
      </div>
    </Portal>
  );
}

/** The first control of the body or footer; the close button only when there is nothing else. */
function firstControlIn(panel: HTMLElement): HTMLElement | undefined {
  const tabbables = tabbablesWithin(panel);
  return tabbables.find((element) => !element.hasAttribute('data-dialog-close')) ?? tabbables[0];
}

function keepTabInside(event: KeyboardEvent, panel: HTMLElement): void {
  const tabbables = tabbablesWithin(panel);
  const first = tabbables[0];
  const last = tabbables[tabbables.length - 1];
  if (!first || !last) {
    event.preventDefault();
    return;
  }
  const active = document.activeElement;
  if (event.shiftKey && (active === first || active === panel)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && active === last) {
    event.preventDefault();
    first.focus();
  }
}
