import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { messageApi } from '../../core/api/messageApi';
import { setLanguagePreference } from '../../core/i18n';
import {
  flushPromises,
  installDesktopHost,
  removeDesktopHost,
} from '../../core/host/fakeBridge.testkit';
import type { MessageAttachment } from '../../core/records';
import { useToastStore } from '../../core/stores/toastStore';
import { apiFailure } from '../../core/testing/apiFailure.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import { MessageAttachments } from './MessageAttachments';

const voice: MessageAttachment = {
  id: 'a1',
  fileName: 'voice-1.webm',
  contentType: 'audio/webm',
  sizeBytes: 4000,
  url: 'https://cdn.example.com/voice.webm',
  isImage: false,
};
const photo: MessageAttachment = {
  id: 'a2',
  fileName: 'harbour.png',
  contentType: 'image/png',
  sizeBytes: 150_000,
  url: 'https://cdn.example.com/harbour.png',
  isImage: true,
};
const report: MessageAttachment = {
  id: 'a3',
  fileName: 'report.pdf',
  contentType: 'application/pdf',
  sizeBytes: 3_500_000,
  url: 'https://cdn.example.com/report.pdf',
  isImage: false,
};

const accessUrl = (id: string) => `https://signed.example.com/${id}?sig=1`;
let accessRequests: string[];

function mockAccessUrls(failure?: Error) {
  accessRequests = [];
  vi.spyOn(messageApi, 'getAttachmentAccessUrl').mockImplementation((_, __, id) => {
    accessRequests.push(id);
    return failure ? Promise.reject(failure) : Promise.resolve({ url: accessUrl(id) });
  });
}

const render = (attachments: MessageAttachment[]) =>
  mountInDocument(
    <MessageAttachments channelId="c1" messageId="m1" attachments={attachments} />,
    flushPromises,
  );

const toasts = () => useToastStore.getState().toasts.map((toast) => [toast.type, toast.message]);

beforeEach(() => {
  setLanguagePreference('en');
  useToastStore.setState({ toasts: [] });
  mockAccessUrls();
});

afterEach(() => {
  unmountAll();
  removeDesktopHost();
});

describe('attachments of a message', () => {
  it('plays audio from the stored URL and shows images from the access URL', async () => {
    const page = await render([voice, photo, report]);
    const audio = page.querySelector('audio')!;
    expect(audio.getAttribute('src')).toBe(voice.url);
    expect(audio.getAttribute('preload')).toBe('metadata');
    expect(audio.controls).toBe(true);
    expect(accessRequests).toEqual(['a2']);

    const image = page.querySelector('[data-testid="attachment-image"] img')!;
    expect(image.getAttribute('src')).toBe(accessUrl('a2'));
    expect(image.getAttribute('loading')).toBe('lazy');
    expect(page.querySelector('[data-testid="attachment-image"]')?.textContent).toBe(
      'harbour.png146.5 KB',
    );
    const card = page.querySelector('[data-testid="attachment-file"]')!;
    expect(card.querySelector('[title="report.pdf"]')).not.toBeNull();
    expect(card.textContent).toBe('report.pdf3.3 MBDownload');
  });

  it('keeps the stored URL when the access URL cannot be had', async () => {
    mockAccessUrls(apiFailure(500, {}));
    const page = await render([photo]);
    expect(page.querySelector('img')?.getAttribute('src')).toBe(photo.url);
  });

  it('goes back to the stored URL when the access URL does not load', async () => {
    const page = await render([photo]);
    const image = page.querySelector('img')!;
    act(() => {
      image.dispatchEvent(new Event('error'));
    });
    expect(image.getAttribute('src')).toBe(photo.url);
  });
});

describe('the image preview', () => {
  it('opens over the whole window, locks the page scroll and closes on Escape', async () => {
    const page = await render([photo]);
    await act(async () => {
      page
        .querySelector<HTMLButtonElement>('[aria-label="Open image preview: harbour.png"]')!
        .click();
      await flushPromises();
    });
    const dialog = document.querySelector('[role="dialog"]')!;
    expect(dialog.getAttribute('aria-label')).toBe('Image preview: harbour.png');
    expect(dialog.querySelector('.image-preview__image')?.getAttribute('src')).toBe(
      accessUrl('a2'),
    );
    expect(dialog.textContent).toContain('146.5 KB');
    expect(dialog.querySelector('[aria-label="Close preview"]')).not.toBeNull();
    expect(document.body.style.overflow).toBe('hidden');

    await act(async () => {
      dialog.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      await new Promise((resolve) => setTimeout(resolve, 300));
    });
    expect(document.querySelector('[role="dialog"]')).toBeNull();
    expect(document.body.style.overflow).toBe('');
  });
});

describe('saving a file', () => {
  async function pressSave(page: HTMLElement) {
    await act(async () => {
      page.querySelector<HTMLButtonElement>('[data-testid="attachment-file"] button')!.click();
      await flushPromises();
    });
  }

  const desktopCases: [string, unknown, boolean, string[][]][] = [
    ['a chosen place', '/home/ada/report.pdf', true, [['success', 'File saved']]],
    ['a cancelled dialog', null, true, []],
    ['a host failure', 'Dosya indirilemedi.', false, [['error', 'Dosya indirilemedi.']]],
  ];

  it.each(desktopCases)(
    'on the desktop asks the host with a fresh access URL: %s',
    async (_, answer, ok, expected) => {
      const bridge = installDesktopHost();
      if (ok) bridge.respond('download_attachment_to_path', answer);
      else bridge.fail('download_attachment_to_path', new Error(answer as string));
      const page = await render([report]);
      expect(page.querySelector('[data-testid="attachment-file"] button')?.textContent).toBe(
        'Save',
      );
      await pressSave(page);
      expect(accessRequests).toEqual(['a3']);
      expect(bridge.calls).toEqual([
        {
          name: 'download_attachment_to_path',
          args: { url: accessUrl('a3'), fileName: 'report.pdf' },
        },
      ]);
      expect(toasts()).toEqual(expected);
    },
  );

  it('says "Saving..." and stays disabled until the save ends', async () => {
    const bridge = installDesktopHost();
    let finish: (path: string) => void = () => undefined;
    bridge.respond('download_attachment_to_path', () => new Promise((done) => (finish = done)));
    const page = await render([report]);
    await pressSave(page);
    const button = page.querySelector<HTMLButtonElement>('[data-testid="attachment-file"] button')!;
    expect([button.textContent, button.disabled]).toEqual(['Saving...', true]);
    await act(async () => {
      finish('/tmp/report.pdf');
      await flushPromises();
    });
    expect([button.textContent, button.disabled]).toEqual(['Save', false]);
  });

  it('in a browser starts a download through a link', async () => {
    const clicked: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push(`${this.href} ${this.download}`);
    });
    const page = await render([report]);
    await pressSave(page);
    expect(clicked).toEqual([`${accessUrl('a3')} report.pdf`]);
    expect(toasts()).toEqual([['success', 'Download started']]);
  });

  it('reports a failed access URL request with the general text', async () => {
    mockAccessUrls(apiFailure(500, {}));
    const page = await render([report]);
    await pressSave(page);
    expect(toasts()).toEqual([['error', 'The file could not be saved']]);
  });
});
