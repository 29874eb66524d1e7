import { useState } from 'react';
import { afterEach, expect, it } from 'vitest';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { focusOn, press } from './keyboard.testkit';
import { Tabs } from './Tabs';

afterEach(unmountAll);

type Section = 'profile' | 'audio' | 'security';

function Harness({ orientation }: { orientation: 'horizontal' | 'vertical' }) {
  const [value, setValue] = useState<Section>('profile');
  return (
    <Tabs
      label="Settings"
      orientation={orientation}
      value={value}
      onValueChange={setValue}
      items={[
        { value: 'profile', label: 'Profile' },
        { value: 'audio', label: 'Voice & video' },
        { value: 'security', label: 'Security' },
      ]}
    >
      <p>{value} panel</p>
    </Tabs>
  );
}

it.each([
  ['horizontal', ['ArrowRight'], 'Voice & video'],
  ['horizontal', ['ArrowRight', 'ArrowRight', 'ArrowRight'], 'Profile'],
  ['horizontal', ['ArrowLeft'], 'Security'],
  ['horizontal', ['ArrowDown'], 'Profile'],
  ['horizontal', ['End', 'Home'], 'Profile'],
  ['horizontal', ['End'], 'Security'],
  ['vertical', ['ArrowDown'], 'Voice & video'],
  ['vertical', ['ArrowUp'], 'Security'],
  ['vertical', ['ArrowRight'], 'Profile'],
] as const)('%s tabs: %j selects and focuses %s', async (orientation, keys, expected) => {
  const view = await mountInDocument(<Harness orientation={orientation} />);
  focusOn(view.querySelector<HTMLElement>('[role="tab"]')!);
  for (const key of keys) press(key);

  const selected = [...view.querySelectorAll<HTMLElement>('[aria-selected="true"]')];
  expect(selected.map((tab) => tab.textContent)).toEqual([expected]);
  expect(document.activeElement).toBe(selected[0]);
  // Only the selected tab is in the Tab order, and the panel is labelled by it.
  expect([...view.querySelectorAll('[role="tab"][tabindex="0"]')]).toEqual(selected);
  const panel = view.querySelector('[role="tabpanel"]')!;
  expect(panel.getAttribute('aria-labelledby')).toBe(selected[0]!.id);
  expect(selected[0]!.getAttribute('aria-controls')).toBe(panel.id);
});
