export type ToastType = 'success' | 'error' | 'info';

/** One short message in the toast stack. */
export interface Toast {
  /** Random base-36 text. */
  id: string;
  message: string;
  type: ToastType;
}
