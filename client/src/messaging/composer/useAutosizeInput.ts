// A text field that grows with its text up to a height, then scrolls.
import { useLayoutEffect } from 'react';
import type { RefObject } from 'react';

const MAX_INPUT_HEIGHT_PX = 240;

export function useAutosizeInput(inputRef: RefObject<HTMLTextAreaElement | null>, value: string) {
  useLayoutEffect(() => {
    const input = inputRef.current;
    if (!input) return;
    input.style.height = 'auto';
    input.style.height = `${String(Math.min(input.scrollHeight, MAX_INPUT_HEIGHT_PX))}px`;
  }, [inputRef, value]);
}
