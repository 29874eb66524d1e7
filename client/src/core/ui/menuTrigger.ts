// Opening a row's menu with the secondary button, the context-menu key or Shift+F10.
import type { KeyboardEvent, MouseEvent } from 'react';

export interface MenuPoint {
  x: number;
  y: number;
}

/** Under the element's start: where a menu opened from the keyboard appears. */
function pointUnder(element: Element): MenuPoint {
  const box = element.getBoundingClientRect();
  return { x: box.left + 8, y: box.bottom };
}

export interface MenuTriggerHandlers {
  onContextMenu: (event: MouseEvent<HTMLElement>) => void;
  onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
}

export function menuTrigger(open: (point: MenuPoint) => void): MenuTriggerHandlers {
  return {
    onContextMenu: (event) => {
      event.preventDefault();
      // A context menu asked for from the keyboard carries no pointer position.
      const fromKeyboard = event.clientX === 0 && event.clientY === 0;
      open(fromKeyboard ? pointUnder(event.currentTarget) : { x: event.clientX, y: event.clientY });
    },
    onKeyDown: (event) => {
      if (event.key !== 'ContextMenu' && !(event.key === 'F10' && event.shiftKey)) return;
      event.preventDefault();
      open(pointUnder(event.currentTarget));
    },
  };
}
