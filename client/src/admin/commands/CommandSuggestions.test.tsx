import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../../core/i18n';
import type { ServerCommand } from '../../core/records';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { aCommand } from './commands.testkit';
import { CommandSuggestions } from './CommandSuggestions';

const commands = [
  aCommand('ping', 'ping', {
    description: 'Checks the bot',
    botAvatarUrl: 'https://cdn.test/bot.png',
  }),
  aCommand('roll', 'roll', {
    botDisplayName: 'Dice Goblin',
    options: [
      { name: 'dice', required: true },
      { name: 'label', required: false },
    ],
  }),
];

const scrolled: Element[] = [];

beforeEach(() => {
  setLanguagePreference('en');
  scrolled.length = 0;
  Element.prototype.scrollIntoView = function (this: Element) {
    scrolled.push(this);
  };
});

afterEach(unmountAll);

const rows = (root: HTMLElement) =>
  Array.from(root.querySelectorAll<HTMLElement>('[role="listbox"] [role="option"]'));

async function mount(
  activeIndex: number,
  onPick: (command: ServerCommand) => void = () => undefined,
) {
  return mountInDocument(
    <CommandSuggestions commands={commands} activeIndex={activeIndex} onPick={onPick} id="cmds" />,
  );
}

it('shows the title and one row per command with its face, name, bot, syntax and description', async () => {
  const root = await mount(0);
  expect(root.textContent).toContain('Commands');
  expect(root.querySelector('[role="listbox"]')?.getAttribute('aria-label')).toBe(
    'Command suggestions',
  );
  const [ping, roll] = rows(root);
  expect(ping?.querySelector('img')?.getAttribute('src')).toBe('https://cdn.test/bot.png');
  expect(ping?.textContent).toContain('/ping');
  expect(ping?.textContent).toContain('Parlune Bot');
  expect(ping?.textContent).toContain('Checks the bot');
  expect(roll?.querySelector('img')).toBeNull();
  expect(roll?.querySelector('.avatar__initials')?.textContent).toBe('R');
  expect(roll?.textContent).toContain('Dice Goblin');
  expect(roll?.textContent).toContain('/roll <dice> [label]');
  expect(roll?.id).toBe('cmds-1');
});

it('marks and scrolls to the active row', async () => {
  const root = await mount(1);
  expect(rows(root).map((row) => row.getAttribute('aria-selected'))).toEqual(['false', 'true']);
  expect(scrolled).toEqual([rows(root)[1]]);
});

it('picks on a pointer press without taking the focus', async () => {
  const onPick = vi.fn();
  const root = await mount(0, onPick);
  const press = new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 });
  act(() => {
    rows(root)[1]?.dispatchEvent(press);
  });
  expect(onPick).toHaveBeenCalledExactlyOnceWith(commands[1]);
  expect(press.defaultPrevented).toBe(true);
});

it('shows nothing for no commands', async () => {
  const root = await mountInDocument(
    <CommandSuggestions commands={[]} activeIndex={0} onPick={() => undefined} />,
  );
  expect(root.innerHTML).toBe('');
});
