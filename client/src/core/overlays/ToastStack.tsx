import { Toast } from '../ui/Toast';
import { useToastStore } from '../stores/toastStore';
import './ToastStack.css';

/** Every current toast in order of arrival; the store removes each 4000 ms after it came, a click sooner. */
export function ToastStack() {
  const toasts = useToastStore((state) => state.toasts);
  const remove = useToastStore((state) => state.remove);
  return (
    <div
      className="toast-stack"
      aria-live="polite"
      aria-relevant="additions"
      data-testid="toast-stack"
    >
      {toasts.map((toast) => (
        <Toast
          key={toast.id}
          type={toast.type}
          message={toast.message}
          onDismiss={() => remove(toast.id)}
        />
      ))}
    </div>
  );
}
