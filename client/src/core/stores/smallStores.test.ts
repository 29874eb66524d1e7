import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Contact } from '../records';
import { useExternalLinkStore } from './externalLinkStore';
import { useRealtimeStore } from './realtimeStore';
import { TOAST_LIFETIME_MS, useToastStore } from './toastStore';
import { useWorkspaceStore } from './workspaceStore';

describe('typing entries', () => {
  beforeEach(() => {
    useRealtimeStore.getState().reset();
  });

  const typing = () => useRealtimeStore.getState().typing;
  const entry = (userId: string, displayName = userId) => ({
    channelId: 'c1',
    userId,
    username: userId,
    displayName,
  });

  it('replaces the same user and moves them to the end', () => {
    const { setTyping } = useRealtimeStore.getState();
    setTyping('c1', entry('a'));
    setTyping('c1', entry('b'));
    setTyping('c1', entry('a', 'A again'));
    expect(typing().c1).toEqual([entry('b'), entry('a', 'A again')]);
  });

  it('clears one user, and the scope with its last typist', () => {
    const { setTyping, clearTyping } = useRealtimeStore.getState();
    setTyping('c1', entry('a'));
    setTyping('c1', entry('b'));
    setTyping('dm1', entry('a'));
    clearTyping('c1', 'a');
    expect(typing().c1).toEqual([entry('b')]);
    clearTyping('c1', 'b');
    clearTyping('c1', 'nobody');
    clearTyping('unknown', 'a');
    expect(Object.keys(typing())).toEqual(['dm1']);
  });
});

describe('toasts', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    useToastStore.setState({ toasts: [] });
  });

  afterEach(() => {
    vi.useRealTimers();
  });

  const toasts = () => useToastStore.getState().toasts;

  it('shows each toast for 4000 ms, in order of arrival', () => {
    const { success, error, info } = useToastStore.getState();
    const first = success('saved');
    vi.advanceTimersByTime(1000);
    error('failed');
    info('note');
    expect(toasts().map((toast) => [toast.type, toast.message])).toEqual([
      ['success', 'saved'],
      ['error', 'failed'],
      ['info', 'note'],
    ]);
    expect(first).toMatch(/^[0-9a-z]+$/);

    vi.advanceTimersByTime(TOAST_LIFETIME_MS - 1001);
    expect(toasts()).toHaveLength(3);
    vi.advanceTimersByTime(1);
    expect(toasts().map((toast) => toast.message)).toEqual(['failed', 'note']);
    vi.advanceTimersByTime(1000);
    expect(toasts()).toEqual([]);
  });

  it('removes a toast early by id without disturbing the others or its timer', () => {
    const { add, remove } = useToastStore.getState();
    const id = add('plain');
    add('other', 'error');
    expect(toasts()[0]!.type).toBe('info');
    remove(id);
    expect(toasts().map((toast) => toast.message)).toEqual(['other']);
    vi.advanceTimersByTime(TOAST_LIFETIME_MS);
    expect(toasts()).toEqual([]);
  });

  it('gives each toast its own id even when the random source repeats itself', () => {
    const random = vi.spyOn(Math, 'random');
    random.mockReturnValueOnce(0.5).mockReturnValueOnce(0.5).mockReturnValueOnce(0.25);
    const { info, remove } = useToastStore.getState();
    const a = info('a');
    const b = info('b');
    expect(a).not.toBe(b);
    remove(a);
    expect(toasts().map((toast) => toast.message)).toEqual(['b']);
  });
});

describe('workspace selection', () => {
  const contact: Contact = {
    userId: 'u2',
    username: 'mert',
    displayName: 'Mert',
    avatarUrl: null,
    status: 'online',
    directConversationId: null,
    friendsSince: null,
    isFriend: false,
    sharedServers: [],
    sharedServerLabel: 'Ortak sunucu yok',
  };

  it('keeps either a conversation or a draft contact, never both', () => {
    const workspace = () => useWorkspaceStore.getState();
    workspace().setSelectedConversationId('dm1');
    workspace().setSelectedDirectContact(contact);
    expect(workspace()).toMatchObject({
      selectedConversationId: null,
      selectedDirectContact: contact,
    });
    workspace().setSelectedConversationId('dm2');
    expect(workspace()).toMatchObject({
      selectedConversationId: 'dm2',
      selectedDirectContact: null,
    });
    workspace().setSelectedDirectContact(null);
    expect(workspace()).toMatchObject({
      selectedConversationId: null,
      selectedDirectContact: null,
    });
  });
});

describe('external links', () => {
  it('asks for confirmation of web links only', () => {
    const links = () => useExternalLinkStore.getState();
    links().requestLinkOpen('javascript:alert(1)');
    expect(links().pendingLink).toBeNull();
    links().requestLinkOpen('https://www.example.com/a', 'Example');
    expect(links().pendingLink).toEqual({
      url: 'https://www.example.com/a',
      title: 'Example',
      host: 'example.com',
    });
    links().clearPendingLink();
    expect(links().pendingLink).toBeNull();
  });
});
