// The composer's sending rules: what goes out, what stops a send, and what comes back on failure.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MockInstance } from 'vitest';
import { messageApi } from '../../core/api/messageApi';
import { setLanguagePreference, translate } from '../../core/i18n';
import type { ServerCommand } from '../../core/records';
import { signedInUser } from '../../core/realtime/fakeHubLink.testkit';
import { useAuthStore } from '../../core/stores/authStore';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';
import { aMember, aMessage } from '../../core/stores/fixtures.testkit';
import { useRealtimeStore } from '../../core/stores/realtimeStore';
import { resetSignedInStores } from '../../core/stores/resetSignedInStores';
import { useServerStore } from '../../core/stores/serverStore';
import { useToastStore } from '../../core/stores/toastStore';
import { networkFailure } from '../../core/testing/apiFailure.testkit';
import { settle } from '../../core/testing/formInput.testkit';
import { mountInDocument, unmountAll } from '../../core/testing/reactRoot.testkit';
import type { PendingAttachment, PendingAttachments } from '../attachments/pendingAttachments';
import { ChannelComposer } from './ChannelComposer';

const ADA = '00000000-0000-4000-8000-00000000000a';

const uploads = vi.hoisted(() => ({ uploadPendingAttachments: vi.fn() }));
vi.mock('../attachments/uploadAttachments', () => uploads);
const realtime = vi.hoisted(() => ({ sendTyping: vi.fn(() => Promise.resolve()) }));
vi.mock('../../core/realtime', () => realtime);
function aCommand(id: string, name: string): ServerCommand {
  return { id, name, description: '', botDisplayName: 'Bot', botAvatarUrl: null, options: [] };
}

function pendingFiles(attachments: PendingAttachment[] = []): PendingAttachments {
  return {
    attachments,
    addFiles: vi.fn(),
    remove: vi.fn(),
    clear: vi.fn(),
    patch: vi.fn(),
    canAddMore: attachments.length < 5,
    hasAny: attachments.length > 0,
  };
}

function aPendingFile(name: string): PendingAttachment {
  return {
    id: name,
    file: new File(['x'], name),
    previewUrl: null,
    objectKey: null,
    publicUrl: null,
    status: 'pending',
    error: null,
    progress: null,
  };
}

const textareaValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')?.set;

function input(): HTMLTextAreaElement {
  const field = document.querySelector<HTMLTextAreaElement>('[data-testid="composer-input"]');
  if (!field) throw new Error('no composer input');
  return field;
}

async function type(text: string): Promise<void> {
  await act(async () => {
    const field = input();
    textareaValue?.call(field, text);
    field.setSelectionRange(text.length, text.length);
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await Promise.resolve();
  });
}

async function pressEnter(): Promise<void> {
  await act(async () => {
    input().dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    await Promise.resolve();
  });
  await settle();
}

function toastTexts(): string[] {
  return useToastStore.getState().toasts.map((toast) => toast.message);
}

async function mountComposer(pending = pendingFiles()) {
  await mountInDocument(
    <ChannelComposer channelId="c1" channelName="general" serverId="s1" pending={pending} />,
  );
  return pending;
}

let send: MockInstance<typeof messageApi.send>;

beforeEach(() => {
  setLanguagePreference('en');
  resetSignedInStores();
  useToastStore.setState({ toasts: [] });
  useAuthStore.setState({ user: signedInUser, isAuthenticated: true });
  useServerStore
    .getState()
    .setMembers('s1', [aMember('me'), aMember(ADA, { displayName: 'Ada', username: 'ada' })]);
  send = vi.spyOn(messageApi, 'send').mockResolvedValue(aMessage({ id: 'sent' }));
  uploads.uploadPendingAttachments.mockReset();
  realtime.sendTyping.mockClear();
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
  setLanguagePreference('system');
});

describe('channel composer sending', () => {
  it('applies a picked mention with Enter, then sends the tokens with the reply and clears both', async () => {
    const target = aMessage({ id: 'm-target', channelId: 'c1' });
    useChannelMessageStore.getState().setReplyTarget('c1', target);
    await mountComposer();
    expect(document.querySelector('[data-testid="reply-bar"]')?.textContent).toContain('Ada');

    await type('hi @ad');
    expect(document.querySelector('[data-testid="mention-suggestions"]')?.textContent).toContain(
      '@ada',
    );
    await pressEnter();
    expect(input().value).toBe('hi @Ada ');
    expect(send).not.toHaveBeenCalled();

    await pressEnter();
    expect(send).toHaveBeenCalledWith('c1', {
      content: `hi <@${ADA}>`,
      replyToMessageId: 'm-target',
      attachments: [],
    });
    expect(input().value).toBe('');
    expect(useChannelMessageStore.getState().replyTargets.c1).toBeUndefined();
    // The message itself arrives through the hub.
    expect(useChannelMessageStore.getState().messages.c1).toBeUndefined();
  });

  it('sends nothing for a blank draft, and files alone with empty content', async () => {
    const pending = await mountComposer(pendingFiles([aPendingFile('a.txt')]));
    uploads.uploadPendingAttachments.mockResolvedValue([{ objectKey: 'k1', fileName: 'a.txt' }]);
    await type('   ');
    await pressEnter();
    expect(send).toHaveBeenCalledWith('c1', {
      content: '',
      replyToMessageId: null,
      attachments: [{ objectKey: 'k1', fileName: 'a.txt' }],
    });
    expect(pending.clear).toHaveBeenCalled();

    unmountAll();
    send.mockClear();
    await mountComposer();
    await type(' \n ');
    await pressEnter();
    expect(send).not.toHaveBeenCalled();
    expect(
      document.querySelector<HTMLButtonElement>('[data-testid="composer-send"]')?.disabled,
    ).toBe(true);
  });

  it('runs one send at a time and locks the controls while it runs', async () => {
    let answer: (value: ReturnType<typeof aMessage>) => void = () => undefined;
    send.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    await mountComposer();
    await type('hello');
    await pressEnter();
    await pressEnter();
    expect(send).toHaveBeenCalledTimes(1);
    expect(input().disabled).toBe(true);
    expect(document.querySelector('[data-testid="composer-send"]')?.textContent).toBe('Sending...');

    await act(async () => {
      answer(aMessage({ id: 'sent' }));
      await Promise.resolve();
    });
    await settle();
    expect(input().disabled).toBe(false);
    expect(document.activeElement).toBe(input());
  });

  it.each([
    {
      name: 'a refused message',
      arrange: () => send.mockRejectedValue(new Error('refused')),
      toast: 'The message could not be sent',
      sent: true,
    },
    {
      name: 'a failed upload',
      arrange: () => uploads.uploadPendingAttachments.mockRejectedValue(new Error('storage')),
      toast: 'The file could not be uploaded',
      sent: false,
    },
    {
      name: 'a request that never reached the service',
      arrange: () => send.mockRejectedValue(networkFailure()),
      toast: translate('errors.common.network'),
      sent: true,
    },
  ])('gives the draft back with its mention after $name', async ({ arrange, toast, sent }) => {
    arrange();
    const pending = await mountComposer(pendingFiles([aPendingFile('a.txt')]));
    await type('hi @ad');
    await pressEnter();
    await type('hi @Ada  again');
    await pressEnter();
    expect(send).toHaveBeenCalledTimes(sent ? 1 : 0);
    expect(toastTexts()).toEqual([toast]);
    expect(pending.clear).not.toHaveBeenCalled();

    // The restored draft still carries the mention.
    send.mockResolvedValue(aMessage({ id: 'sent' }));
    uploads.uploadPendingAttachments.mockResolvedValue([]);
    await pressEnter();
    expect(send).toHaveBeenLastCalledWith(
      'c1',
      expect.objectContaining({
        content: `hi <@${ADA}>  again`,
      }),
    );
  });
});

describe('channel composer commands', () => {
  beforeEach(() => {
    Element.prototype.scrollIntoView = () => undefined;
    useServerStore
      .getState()
      .setCommands('s1', [
        aCommand('cmd-1', 'roll'),
        aCommand('cmd-2', 'poll'),
        aCommand('cmd-3', 'poll'),
      ]);
    vi.spyOn(messageApi, 'executeCommand').mockResolvedValue(undefined);
  });

  it('runs a resolved command with the trimmed text and clears the draft', async () => {
    await mountComposer();
    await type('  /roll 2d6 ');
    await pressEnter();
    expect(messageApi.executeCommand).toHaveBeenCalledWith('c1', {
      commandId: 'cmd-1',
      rawInput: '/roll 2d6',
    });
    expect(send).not.toHaveBeenCalled();
    expect(input().value).toBe('');
  });

  it.each([
    ['an ambiguous name', '/poll now', false, 'chat.command.ambiguous'],
    // Past the command word, so the suggestions are closed and Enter sends.
    ['a reply target', '/roll 1', true, 'chat.command.attachmentsUnsupported'],
  ])('refuses %s and sends nothing', async (_case, text, withReply, key) => {
    if (withReply) useChannelMessageStore.getState().setReplyTarget('c1', aMessage({ id: 'm1' }));
    await mountComposer();
    await type(text);
    await pressEnter();
    expect(messageApi.executeCommand).not.toHaveBeenCalled();
    expect(send).not.toHaveBeenCalled();
    expect(toastTexts()).toEqual([
      key === 'chat.command.ambiguous'
        ? 'This command is registered by more than one bot. Pick a bot from the list and try again.'
        : 'Slash commands cannot currently be used together with attachments or replies.',
    ]);
    expect(input().value).toBe(text);
  });

  it('posts a name no command has as an ordinary message', async () => {
    await mountComposer();
    await type('/shrug');
    await pressEnter();
    expect(send).toHaveBeenCalledWith('c1', expect.objectContaining({ content: '/shrug' }));
  });
});

describe('typing announcements', () => {
  it('announces at most every 2000 ms, and only while the hub is connected', async () => {
    const now = vi.spyOn(Date, 'now').mockReturnValue(10_000);
    await mountComposer();
    await type('a');
    expect(realtime.sendTyping).not.toHaveBeenCalled();

    useRealtimeStore.getState().setStatus('connected');
    await type('ab');
    await type('abc');
    now.mockReturnValue(11_999);
    await type('abcd');
    expect(realtime.sendTyping).toHaveBeenCalledTimes(1);
    now.mockReturnValue(12_000);
    await type('abcde');
    expect(realtime.sendTyping).toHaveBeenCalledTimes(2);
    expect(realtime.sendTyping).toHaveBeenCalledWith('c1');
  });
});
