import type { ToastType } from '../records';
import './Toast.css';

/** The mark before the text: a word, not a colour alone. */
export const TOAST_MARK: Readonly<Record<ToastType, string>> = {
  success: 'OK',
  error: '!',
  info: 'i',
};

export interface ToastProps {
  type: ToastType;
  message: string;
  /** A click on the toast removes it. */
  onDismiss: () => void;
}

/** One toast of the stack. */
export function Toast({ type, message, onDismiss }: ToastProps) {
  return (
    <div
      className={`toast toast--${type}`}
      role={type === 'error' ? 'alert' : 'status'}
      data-testid="toast"
    >
      <button type="button" className="toast__button" onClick={onDismiss}>
        <span className="toast__mark" aria-hidden="true">
          {TOAST_MARK[type]}
        </span>
        <span className="toast__message">{message}</span>
      </button>
    </div>
  );
}
