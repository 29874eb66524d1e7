// Key presses and focus for the view tests of the shared components.
import { act } from 'react';

export function press(key: string, options: KeyboardEventInit = {}): void {
  const target = document.activeElement ?? document.body;
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, ...options }));
  });
}

export function focusOn(element: HTMLElement): void {
  act(() => {
    element.focus();
  });
}

export function click(element: Element): void {
  act(() => {
    element.dispatchEvent(new MouseEvent('click', { bubbles: true }));
  });
}

export function focusedText(): string {
  return document.activeElement?.textContent.trim() ?? '';
}
