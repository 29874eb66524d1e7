import { useState } from 'react';
import { act } from 'react';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { setLanguagePreference } from '../i18n';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { Button } from './Button';
import { Dialog } from './Dialog';
import { click, focusOn, press } from './keyboard.testkit';

beforeEach(() => {
  setLanguagePreference('en');
});
afterEach(unmountAll);

function Harness({ dismissible = true }: { dismissible?: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button onClick={() => setOpen(true)}>Open</Button>
      <Dialog
        open={open}
        onClose={() => setOpen(false)}
        title="Delete confirmation"
        description="This action cannot be undone."
        dismissible={dismissible}
        footer={
          <>
            <Button>Cancel</Button>
            <Button variant="danger">Delete server</Button>
          </>
        }
      >
        <input aria-label="Confirmation text" />
      </Dialog>
    </>
  );
}

async function openDialog(dismissible = true) {
  const view = await mountInDocument(<Harness dismissible={dismissible} />);
  const opener = view.querySelector('button')!;
  focusOn(opener);
  click(opener);
  const dialog = document.querySelector<HTMLElement>('[role="dialog"]')!;
  return { view, opener, dialog };
}

it('opens in a portal, labelled by its title and described by its text, focus on the first field', async () => {
  const { view, dialog } = await openDialog();
  expect(view.contains(dialog)).toBe(false);
  expect(dialog.getAttribute('aria-modal')).toBe('true');
  expect(document.getElementById(dialog.getAttribute('aria-labelledby')!)?.textContent).toBe(
    'Delete confirmation',
  );
  expect(document.getElementById(dialog.getAttribute('aria-describedby')!)?.textContent).toBe(
    'This action cannot be undone.',
  );
  expect(document.activeElement?.getAttribute('aria-label')).toBe('Confirmation text');
});

it('keeps Tab inside: past the last control to the first, and Shift+Tab back', async () => {
  const { dialog } = await openDialog();
  const controls = [...dialog.querySelectorAll<HTMLElement>('button, input')];
  const first = controls[0]!;
  const last = controls[controls.length - 1]!;
  expect(first.getAttribute('aria-label')).toBe('Close');
  expect(last.textContent).toBe('Delete server');

  focusOn(last);
  press('Tab');
  expect(document.activeElement).toBe(first);
  press('Tab', { shiftKey: true });
  expect(document.activeElement).toBe(last);
});

it.each([
  ['Escape', () => press('Escape')],
  ['the close button', () => click(document.querySelector('[aria-label="Close"]')!)],
  [
    'a press on the backdrop',
    () =>
      act(() => {
        document
          .querySelector('.dialog-backdrop')!
          .dispatchEvent(new MouseEvent('pointerdown', { bubbles: true }));
      }),
  ],
])('closes on %s and gives focus back to the opener', async (_how, close) => {
  const { opener } = await openDialog();
  close();
  expect(document.activeElement).toBe(opener);
  expect(document.querySelector('.dialog-layer--closing')).not.toBeNull();
});

it('stays open on Escape while it may not be dismissed', async () => {
  const { dialog } = await openDialog(false);
  press('Escape');
  expect(dialog.isConnected).toBe(true);
  expect(document.querySelector('.dialog-layer--closing')).toBeNull();
});
