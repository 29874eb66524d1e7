import { X } from 'lucide-react';
import { useTranslation } from '../i18n';
import { useToastStore } from '../stores/toastStore';
import './ToastStack.css';

/** The short messages of every part of the app, newest at the bottom; each leaves by itself. */
export function ToastStack() {
  const { t } = useTranslation();
  const toasts = useToastStore((state) => state.toasts);
  const remove = useToastStore((state) => state.remove);
  return (
    <div className="toast-stack" role="status" aria-live="polite" data-testid="toast-stack">
      {toasts.map((toast) => (
        <div key={toast.id} className={`toast toast--${toast.type}`} data-testid="toast">
          <span className="toast__message">{toast.message}</span>
          <button
            type="button"
            className="toast__dismiss"
            aria-label={t('common.close')}
            title={t('common.close')}
            onClick={() => remove(toast.id)}
          >
            <X size={14} strokeWidth={1.75} aria-hidden="true" />
          </button>
        </div>
      ))}
    </div>
  );
}
