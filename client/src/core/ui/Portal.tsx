import { createPortal } from 'react-dom';
import type { ReactNode } from 'react';

/** Floating layers live at the end of the body, above every column and clipped by none. */
export function Portal({ children }: { children: ReactNode }) {
  return createPortal(children, document.body);
}
