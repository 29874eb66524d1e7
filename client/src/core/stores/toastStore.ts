// Short messages that disappear by themselves: the one way every part reports a result to the user.
import { create } from 'zustand';
import type { Toast, ToastType } from '../records';

export const TOAST_LIFETIME_MS = 4000;

export interface ToastState {
  /** In order of arrival. */
  toasts: Toast[];
  /** Shows a toast for 4000 ms and returns its id. */
  add: (message: string, type?: ToastType) => string;
  remove: (id: string) => void;
  success: (message: string) => string;
  error: (message: string) => string;
  info: (message: string) => string;
}

function randomId(): string {
  return Math.random().toString(36).slice(2, 10);
}

export const useToastStore = create<ToastState>()((set, get) => {
  const add = (message: string, type: ToastType = 'info') => {
    const { toasts } = get();
    let id = randomId();
    // An id must name one toast, or removing one would take its twin with it.
    while (id === '' || toasts.some((toast) => toast.id === id)) id = randomId();
    set({ toasts: [...toasts, { id, message, type }] });
    setTimeout(() => {
      get().remove(id);
    }, TOAST_LIFETIME_MS);
    return id;
  };

  return {
    toasts: [],
    add,
    remove: (id) => {
      const { toasts } = get();
      if (toasts.some((toast) => toast.id === id))
        set({ toasts: toasts.filter((toast) => toast.id !== id) });
    },
    success: (message) => add(message, 'success'),
    error: (message) => add(message, 'error'),
    info: (message) => add(message, 'info'),
  };
});
