import { act, useEffect, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { messageApi } from '../../core/api/messageApi';
import { setLanguagePreference } from '../../core/i18n';
import { installDesktopHost, removeDesktopHost } from '../../core/host/fakeBridge.testkit';
import type { FakeBridge } from '../../core/host/fakeBridge.testkit';
import { useToastStore } from '../../core/stores/toastStore';
import { apiFailure } from '../../core/testing/apiFailure.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import type { PendingAttachments } from './pendingAttachments';
import { uploadPendingAttachments } from './uploadAttachments';
import { usePendingAttachments } from './usePendingAttachments';

// What the hook handed out at the last render, for the test to call and read.
const seen: { pending: PendingAttachments | null } = { pending: null };
let revoked: string[];
let channel: ((channelId: string) => void) | null = null;

function Harness({ channelId }: { channelId: string }) {
  const pending = usePendingAttachments(channelId);
  useEffect(() => {
    seen.pending = pending;
  });
  return null;
}

function Switcher() {
  const [channelId, setChannelId] = useState('c1');
  useEffect(() => {
    channel = setChannelId;
  }, []);
  return <Harness channelId={channelId} />;
}

function now(): PendingAttachments {
  if (!seen.pending) throw new Error('the harness has not rendered');
  return seen.pending;
}

async function mount() {
  await mountInDocument(<Switcher />);
}

async function switchChannel(next: string) {
  await act(async () => {
    channel?.(next);
    await Promise.resolve();
  });
}

const image = (name = 'photo.png') => new File(['img'], name, { type: 'image/png' });
const text = (name = 'notes.txt') => new File(['hello'], name, { type: 'text/plain' });

async function add(...files: File[]) {
  await act(async () => {
    now().addFiles(files);
    await Promise.resolve();
  });
}

beforeEach(() => {
  setLanguagePreference('en');
  useToastStore.setState({ toasts: [] });
  revoked = [];
  let next = 0;
  URL.createObjectURL = () => `blob:preview-${++next}`;
  URL.revokeObjectURL = (url: string) => {
    revoked.push(url);
  };
});

afterEach(() => {
  unmountAll();
  removeDesktopHost();
});

describe('pending attachments of a composer', () => {
  it('adds what fits, reports the rest in one Turkish toast and keeps previews for images only', async () => {
    await mount();
    await add(image(), text(), new File([], 'empty.txt'));

    expect(now().attachments.map((a) => [a.file.name, a.status, a.previewUrl])).toEqual([
      ['photo.png', 'pending', 'blob:preview-1'],
      ['notes.txt', 'pending', null],
    ]);
    expect(useToastStore.getState().toasts.map((toast) => [toast.type, toast.message])).toEqual([
      ['error', 'Bir dosya eklenemedi. Dosya başına sınır 25 MB.'],
    ]);
    expect(now().hasAny).toBe(true);
    expect(now().canAddMore).toBe(true);
  });

  it('counts files added in the same tick against the same five places', async () => {
    await mount();
    await act(async () => {
      now().addFiles([text('a'), text('b'), text('c')]);
      now().addFiles([text('d'), text('e'), text('f')]);
      await Promise.resolve();
    });
    expect(now().attachments.map((a) => a.file.name)).toEqual(['a', 'b', 'c', 'd', 'e']);
    expect(now().canAddMore).toBe(false);
    expect(useToastStore.getState().toasts[0]?.message).toBe(
      'Bir dosya eklenemedi. Dosya başına sınır 25 MB.',
    );
  });

  it('releases previews on remove, clear, channel change and unmount', async () => {
    await mount();
    await add(image('a.png'), image('b.png'));
    act(() => now().remove(now().attachments[0]!.id));
    expect(revoked).toEqual(['blob:preview-1']);
    act(() => now().clear());
    expect(revoked).toEqual(['blob:preview-1', 'blob:preview-2']);
    expect(now().hasAny).toBe(false);

    await add(image('c.png'));
    await switchChannel('c2');
    expect(revoked).toContain('blob:preview-3');
    expect(now().attachments).toEqual([]);

    await add(image('d.png'));
    unmountAll();
    expect(revoked).toContain('blob:preview-4');
  });
});

describe('uploading before a send', () => {
  let bridge: FakeBridge;
  const sessions: unknown[] = [];

  beforeEach(() => {
    sessions.length = 0;
    bridge = installDesktopHost();
    vi.spyOn(messageApi, 'createAttachmentUploadSession').mockImplementation((_, body) => {
      sessions.push(body);
      return Promise.resolve({
        uploadUrl: 'https://storage.example.com/b',
        fields: { key: `k/${body.fileName}` },
        objectKey: `k/${body.fileName}`,
        publicUrl: `https://cdn.example.com/k/${body.fileName}`,
      });
    });
  });

  it('uploads in order, announces the type and reuses files already uploaded', async () => {
    await mount();
    await add(text('a.txt'), new File(['%PDF'], 'scan.PDF'));
    let sent: unknown;
    await act(async () => {
      sent = await uploadPendingAttachments('c1', now());
    });
    expect(sent).toEqual([
      { objectKey: 'k/a.txt', fileName: 'a.txt' },
      { objectKey: 'k/scan.PDF', fileName: 'scan.PDF' },
    ]);
    expect(sessions).toEqual([
      { fileName: 'a.txt', contentType: 'text/plain', size: 5 },
      { fileName: 'scan.PDF', contentType: 'application/pdf', size: 4 },
    ]);
    expect(bridge.calls.map((call) => call.args?.fileBytes)).toEqual([
      [104, 101, 108, 108, 111],
      [37, 80, 68, 70],
    ]);
    expect(now().attachments.map((a) => [a.status, a.objectKey, a.publicUrl])).toEqual([
      ['uploaded', 'k/a.txt', 'https://cdn.example.com/k/a.txt'],
      ['uploaded', 'k/scan.PDF', 'https://cdn.example.com/k/scan.PDF'],
    ]);

    await add(text('b.txt'));
    await act(async () => {
      await uploadPendingAttachments('c1', now());
    });
    expect(sessions).toHaveLength(3);
    expect(bridge.calls).toHaveLength(3);
  });

  const failures: [string, () => void, string][] = [
    [
      'the storage service',
      () => bridge.fail('upload_presigned_post', 'Dosya yüklenemedi (403).'),
      'The file could not be uploaded',
    ],
    [
      'the upload session',
      () =>
        vi
          .mocked(messageApi.createAttachmentUploadSession)
          .mockRejectedValueOnce(
            apiFailure(429, { code: 'messages.attachment_rate_limited', message: 'x' }),
          ),
      'You are uploading files too fast. Try again in a moment.',
    ],
  ];

  it.each(failures)(
    'a failure of %s marks that file, stops the rest and rejects',
    async (_, fail, message) => {
      await mount();
      await add(text('a.txt'), text('b.txt'));
      fail();
      let outcome: unknown = null;
      await act(async () => {
        await uploadPendingAttachments('c1', now()).catch((error: unknown) => {
          outcome = error;
        });
      });
      expect(outcome).not.toBeNull();
      expect(now().attachments.map((a) => [a.status, a.error])).toEqual([
        ['error', message],
        ['pending', null],
      ]);
      expect(sessions.length).toBeLessThanOrEqual(1);
    },
  );
});
