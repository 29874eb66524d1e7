import { act, useRef, useState } from 'react';
import { afterEach, expect, it } from 'vitest';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { click, focusOn, press } from './keyboard.testkit';
import { Popover } from './Popover';

afterEach(unmountAll);

function Harness() {
  const anchor = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  return (
    <>
      <button ref={anchor} type="button" onClick={() => setOpen(!open)}>
        Profile
      </button>
      <Popover open={open} onClose={() => setOpen(false)} anchor={anchor} label="Profile card">
        <button type="button">Message</button>
      </Popover>
    </>
  );
}

async function openPopover() {
  const view = await mountInDocument(<Harness />);
  const anchor = view.querySelector('button')!;
  focusOn(anchor);
  click(anchor);
  return anchor;
}

const panel = () =>
  document.querySelector<HTMLElement>('[role="dialog"][aria-label="Profile card"]');
const pressOn = (target: Element) =>
  act(() => {
    target.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true }));
  });

it('takes the focus and closes on Escape, giving it back to its anchor', async () => {
  const anchor = await openPopover();
  expect(document.activeElement).toBe(panel());
  press('Escape');
  expect(panel()).toBeNull();
  expect(document.activeElement).toBe(anchor);
});

it('stays open for a press inside and closes on a press outside', async () => {
  await openPopover();
  pressOn(panel()!.querySelector('button')!);
  expect(panel()).not.toBeNull();
  pressOn(document.body);
  expect(panel()).toBeNull();
});
