import { act, useRef, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { ContextMenu } from './ContextMenu';
import { Menu } from './Menu';
import type { MenuEntry } from './menuEntries';
import { click, focusOn, focusedText, press } from './keyboard.testkit';

afterEach(unmountAll);

const chosen = vi.fn<(id: string) => void>();

function entriesWith(disabledId?: string): MenuEntry[] {
  const item = (id: string, label: string): MenuEntry => ({
    id,
    label,
    disabled: id === disabledId,
    onSelect: () => chosen(id),
  });
  return [
    item('online', 'Online'),
    item('idle', 'Away'),
    { kind: 'separator', id: 'gap' },
    item('dnd', 'Do not disturb'),
    item('offline', 'Offline'),
  ];
}

function MenuHarness({ disabledId }: { disabledId?: string }) {
  const anchor = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  return (
    <>
      <button ref={anchor} type="button" onClick={() => setOpen(true)}>
        Status
      </button>
      <button type="button">Elsewhere</button>
      <Menu
        open={open}
        onClose={() => setOpen(false)}
        anchor={anchor}
        entries={entriesWith(disabledId)}
        label="Presence"
      />
    </>
  );
}

async function openMenu(disabledId?: string) {
  const view = await mountInDocument(<MenuHarness disabledId={disabledId} />);
  const anchor = view.querySelector('button')!;
  focusOn(anchor);
  await act(async () => {
    anchor.click();
    await Promise.resolve();
  });
  return anchor;
}

const menuIsOpen = () => document.querySelector('[role="menu"]') !== null;

describe('Menu', () => {
  it('opens with the first item focused, in a portal and named', async () => {
    const anchor = await openMenu();
    const menu = document.querySelector('[role="menu"]')!;
    expect(menu.getAttribute('aria-label')).toBe('Presence');
    expect(anchor.parentElement?.contains(menu)).toBe(false);
    expect(focusedText()).toBe('Online');
  });

  it.each([
    [['ArrowDown'], 'Away'],
    [['ArrowDown', 'ArrowDown'], 'Do not disturb'],
    [['ArrowUp'], 'Offline'],
    [['End'], 'Offline'],
    [['End', 'ArrowDown'], 'Online'],
    [['End', 'Home'], 'Online'],
    [['d'], 'Do not disturb'],
    [['o'], 'Offline'],
  ])('keys %j move the focus to %s', async (keys, expected) => {
    await openMenu();
    for (const key of keys) press(key);
    expect(focusedText()).toBe(expected);
  });

  it('skips a disabled item', async () => {
    await openMenu('idle');
    press('ArrowDown');
    expect(focusedText()).toBe('Do not disturb');
  });

  it.each(['Enter', ' '])(
    'chooses the focused item with %j, closes and refocuses the opener',
    async (key) => {
      chosen.mockClear();
      const anchor = await openMenu();
      press('ArrowDown');
      press(key);
      expect(chosen).toHaveBeenCalledExactlyOnceWith('idle');
      expect(menuIsOpen()).toBe(false);
      expect(document.activeElement).toBe(anchor);
    },
  );

  it('closes on Escape without choosing, focus back on the opener', async () => {
    chosen.mockClear();
    const anchor = await openMenu();
    press('Escape');
    expect(menuIsOpen()).toBe(false);
    expect(chosen).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(anchor);
  });

  it('closes on a press outside it, but not on one inside', async () => {
    await openMenu();
    act(() => {
      document
        .querySelector('[role="menuitem"]')!
        .dispatchEvent(new MouseEvent('pointerdown', { bubbles: true }));
    });
    expect(menuIsOpen()).toBe(true);
    act(() => {
      document.body.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true }));
    });
    expect(menuIsOpen()).toBe(false);
  });
});

describe('ContextMenu', () => {
  function ContextHarness() {
    const [at, setAt] = useState<{ x: number; y: number } | null>(null);
    return (
      <>
        <button
          type="button"
          onContextMenu={(event) => setAt({ x: event.clientX, y: event.clientY })}
        >
          Server
        </button>
        <ContextMenu
          position={at}
          onClose={() => setAt(null)}
          entries={entriesWith()}
          label="Server"
        />
      </>
    );
  }

  async function openAtPointer() {
    const view = await mountInDocument(<ContextHarness />);
    const target = view.querySelector('button')!;
    focusOn(target);
    await act(async () => {
      target.dispatchEvent(
        new MouseEvent('contextmenu', { bubbles: true, clientX: 40, clientY: 60 }),
      );
      await Promise.resolve();
    });
    return target;
  }

  it('takes the keyboard like the menu and gives focus back on Escape', async () => {
    const target = await openAtPointer();
    expect(focusedText()).toBe('Online');
    press('End');
    expect(focusedText()).toBe('Offline');
    press('Escape');
    expect(menuIsOpen()).toBe(false);
    expect(document.activeElement).toBe(target);
  });

  it.each(['resize', 'blur'])('closes when the window gets a %s', async (event) => {
    await openAtPointer();
    act(() => {
      window.dispatchEvent(new Event(event));
    });
    expect(menuIsOpen()).toBe(false);
  });

  it('chooses with a click', async () => {
    chosen.mockClear();
    await openAtPointer();
    click([...document.querySelectorAll('[role="menuitem"]')].at(-1)!);
    expect(chosen).toHaveBeenCalledExactlyOnceWith('offline');
    expect(menuIsOpen()).toBe(false);
  });
});
