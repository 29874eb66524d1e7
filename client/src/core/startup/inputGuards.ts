// The page behaves like an application, not a web page: no browser context menu outside text fields,
// no reload, no developer tools, no page source from the keyboard.

/** True when the key combination reloads the page or opens a browser tool. */
export function isGuardedKey(
  event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey'>,
): boolean {
  const key = event.key.toLowerCase();
  const command = event.ctrlKey || event.metaKey;
  if (key === 'f5' || key === 'f12') return true;
  if (command && !event.shiftKey && !event.altKey && (key === 'r' || key === 'u')) return true;
  if (event.metaKey && event.altKey && key === 'i') return true;
  if (event.ctrlKey && event.shiftKey && (key === 'i' || key === 'j')) return true;
  return false;
}

/** Text inputs, text areas and editable content keep their own context menu (spelling, paste). */
export function allowsContextMenu(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  const field = target.closest('input, textarea, [contenteditable]:not([contenteditable="false"])');
  if (field instanceof HTMLInputElement) return isTextInput(field);
  return field !== null;
}

const NON_TEXT_INPUTS = new Set([
  'button',
  'checkbox',
  'color',
  'file',
  'hidden',
  'image',
  'radio',
  'range',
  'reset',
  'submit',
]);

function isTextInput(input: HTMLInputElement): boolean {
  return !NON_TEXT_INPUTS.has(input.type);
}

/** Installs both guards on the page; returns the way to remove them. */
export function installInputGuards(target: Window = window): () => void {
  const onContextMenu = (event: MouseEvent) => {
    if (!allowsContextMenu(event.target)) event.preventDefault();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (!isGuardedKey(event)) return;
    event.preventDefault();
    event.stopPropagation();
  };
  target.addEventListener('contextmenu', onContextMenu);
  target.addEventListener('keydown', onKeyDown, { capture: true });
  return () => {
    target.removeEventListener('contextmenu', onContextMenu);
    target.removeEventListener('keydown', onKeyDown, { capture: true });
  };
}
