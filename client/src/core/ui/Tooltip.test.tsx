import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { IconButton } from './IconButton';
import { click, focusOn, press } from './keyboard.testkit';
import { Tooltip, TOOLTIP_DELAY_MS } from './Tooltip';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

const tooltip = () => document.querySelector<HTMLElement>('[role="tooltip"]');
const wait = (ms: number) =>
  act(() => {
    vi.advanceTimersByTime(ms);
  });

it('shows on keyboard focus after the delay, describes the control, and hides on blur', async () => {
  const view = await mountInDocument(
    <Tooltip content="Start screen share">
      <button type="button">Share</button>
    </Tooltip>,
  );
  const button = view.querySelector('button')!;
  focusOn(button);
  wait(TOOLTIP_DELAY_MS - 1);
  expect(tooltip()).toBeNull();
  wait(1);
  expect(tooltip()?.textContent).toBe('Start screen share');
  expect(button.getAttribute('aria-describedby')).toBe(tooltip()!.id);

  act(() => {
    button.blur();
  });
  expect(tooltip()).toBeNull();
  expect(button.hasAttribute('aria-describedby')).toBe(false);
});

it('hides on Escape and never shows when focus leaves before the delay', async () => {
  const view = await mountInDocument(
    <>
      <Tooltip content="Ping">
        <button type="button">Signal</button>
      </Tooltip>
      <button type="button">Next</button>
    </>,
  );
  const [signal, next] = view.querySelectorAll('button');
  focusOn(signal!);
  wait(TOOLTIP_DELAY_MS);
  press('Escape');
  expect(tooltip()).toBeNull();

  focusOn(next!);
  focusOn(signal!);
  focusOn(next!);
  wait(TOOLTIP_DELAY_MS * 2);
  expect(tooltip()).toBeNull();
});

it('names an icon button by its label and shows the label without repeating it as a description', async () => {
  const view = await mountInDocument(<IconButton label="Mute microphone" icon={<svg />} />);
  const button = view.querySelector('button')!;
  expect(button.getAttribute('aria-label')).toBe('Mute microphone');
  focusOn(button);
  wait(TOOLTIP_DELAY_MS);
  expect(tooltip()?.textContent).toBe('Mute microphone');
  expect(button.hasAttribute('aria-describedby')).toBe(false);
});

it('explains a disabled icon button: it stays focusable and its tooltip describes it', async () => {
  const onClick = vi.fn();
  const view = await mountInDocument(
    <IconButton
      label="Screen share"
      tooltip="You may not stream in this channel"
      icon={<svg />}
      disabled
      onClick={onClick}
    />,
  );
  const button = view.querySelector('button')!;
  expect(button.getAttribute('aria-disabled')).toBe('true');
  focusOn(button);
  wait(TOOLTIP_DELAY_MS);
  expect(tooltip()?.textContent).toBe('You may not stream in this channel');
  expect(button.getAttribute('aria-describedby')).toBe(tooltip()!.id);
  click(button);
  expect(onClick).not.toHaveBeenCalled();
});
