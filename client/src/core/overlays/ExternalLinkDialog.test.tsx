import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { installDesktopHost, removeDesktopHost } from '../host/fakeBridge.testkit';
import { setLanguagePreference } from '../i18n';
import { useExternalLinkStore } from '../stores/externalLinkStore';
import { useToastStore } from '../stores/toastStore';
import { mountInDocument, unmountAll } from '../testing/reactRoot.testkit';
import { click } from '../ui/keyboard.testkit';
import { ExternalLinkDialog } from './ExternalLinkDialog';

beforeEach(() => {
  setLanguagePreference('en');
  useExternalLinkStore.getState().clearPendingLink();
  useToastStore.setState({ toasts: [] });
});

afterEach(() => {
  unmountAll();
  removeDesktopHost();
});

const card = () => document.querySelector('[data-testid="external-link-card"]');
const openButton = () => document.querySelector('[data-testid="external-link-open"]');

async function request(url: string, title?: string) {
  await mountInDocument(<ExternalLinkDialog />);
  act(() => {
    useExternalLinkStore.getState().requestLinkOpen(url, title);
  });
}

it.each([
  [
    'https://www.Example.com/docs?a=1',
    undefined,
    ['example.com', 'example.com', 'https://www.Example.com/docs?a=1'],
  ],
  [
    'http://WWW.example.org/',
    '  Release notes ',
    ['Release notes', 'example.org', 'http://WWW.example.org/'],
  ],
])(
  '%s shows its title or host, the host without www, and the full address',
  async (url, title, lines) => {
    await request(url, title);
    const texts = [...(card()?.querySelectorAll('p') ?? [])].map((line) => line.textContent);
    expect(texts).toEqual(lines);
  },
);

it.each(['ftp://www.example.com/file', 'javascript:alert(1)', 'mailto:a@example.com'])(
  'raises no dialog for %s',
  async (url) => {
    await request(url);
    expect(document.querySelector('[role="dialog"]')).toBeNull();
  },
);

it('in a browser, opens a new tab without opener and closes even though the tab is not handed back', async () => {
  const open = vi.spyOn(window, 'open').mockReturnValue(null);
  await request('https://example.com/a');
  await act(async () => {
    click(openButton()!);
    await Promise.resolve();
  });
  expect(open).toHaveBeenCalledWith('https://example.com/a', '_blank', 'noopener,noreferrer');
  expect(useExternalLinkStore.getState().pendingLink).toBeNull();
  expect(useToastStore.getState().toasts).toEqual([]);
});

it('in the desktop app, asks the host; a refusal shows the error toast and the dialog stays', async () => {
  const bridge = installDesktopHost();
  bridge.fail('open_external_url', 'Varsayılan tarayıcı başlatılamadı.');
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  await request('https://example.com/a');
  await act(async () => {
    click(openButton()!);
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
  expect(bridge.calls).toEqual([
    { name: 'open_external_url', args: { url: 'https://example.com/a' } },
  ]);
  expect(useExternalLinkStore.getState().pendingLink?.url).toBe('https://example.com/a');
  expect(useToastStore.getState().toasts.map(({ type, message }) => [type, message])).toEqual([
    ['error', 'The link could not be opened.'],
  ]);
  expect(card()).not.toBeNull();
});
