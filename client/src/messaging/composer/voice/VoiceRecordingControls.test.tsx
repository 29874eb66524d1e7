import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { setLanguagePreference } from '../../../core/i18n';
import { mountInDocument, unmountAll } from '../../../core/testing/reactRoot.testkit';
import { VoiceRecordingControls } from './VoiceRecordingControls';

beforeEach(() => setLanguagePreference('en'));
afterEach(unmountAll);

it('shows the elapsed time and hands stop and cancel back', async () => {
  const onStop = vi.fn();
  const onCancel = vi.fn();
  const root = await mountInDocument(
    <VoiceRecordingControls elapsedMs={65_400} onStop={onStop} onCancel={onCancel} />,
  );
  expect(root.querySelector('[role="timer"]')?.textContent).toBe('1:05');
  const stop = root.querySelector<HTMLButtonElement>('[aria-label="Stop recording"]');
  const cancel = root.querySelector<HTMLButtonElement>('[data-testid="voice-recording-cancel"]');
  expect(cancel?.textContent).toBe('Cancel');
  act(() => stop?.click());
  act(() => cancel?.click());
  expect(onStop).toHaveBeenCalledOnce();
  expect(onCancel).toHaveBeenCalledOnce();
});
