import { afterEach, expect, it, vi } from 'vitest';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { Button } from './Button';
import { Counter } from './Counter';
import { click } from './keyboard.testkit';

afterEach(unmountAll);

it.each([
  [1, '1'],
  [9, '9'],
  [99, '99'],
  [100, '99+'],
  [12_345, '99+'],
  [0, null],
  [-3, null],
])('a count of %i reads %j', async (count, expected) => {
  const view = await mountInDocument(<Counter count={count} />);
  expect(view.querySelector('.counter')?.textContent ?? null).toBe(expected);
});

it('a busy button keeps its focus but ignores presses', async () => {
  const onClick = vi.fn();
  const view = await mountInDocument(
    <Button busy onClick={onClick}>
      Delete server
    </Button>,
  );
  const button = view.querySelector('button')!;
  click(button);
  expect(onClick).not.toHaveBeenCalled();
  expect(button.disabled).toBe(false);
  expect(button.getAttribute('aria-busy')).toBe('true');
});
