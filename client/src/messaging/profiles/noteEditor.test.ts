import { beforeEach, describe, expect, it, vi } from 'vitest';
import { userApi } from '../../core/api/userApi';
import { setLanguagePreference } from '../../core/i18n';
import { useToastStore } from '../../core/stores/toastStore';
import { createNoteEditor } from './noteEditor';

function toastTexts(): string[] {
  return useToastStore.getState().toasts.map((toast) => toast.message);
}

async function loadedEditor(saved: string) {
  vi.spyOn(userApi, 'getNote').mockResolvedValue({ content: saved });
  const editor = createNoteEditor('u2', 'members.popout.noteSaveFailed');
  await editor.load();
  return editor;
}

beforeEach(() => {
  setLanguagePreference('en');
  useToastStore.setState({ toasts: [] });
});

describe('private note editor', () => {
  it('sends nothing while the text equals the saved one', async () => {
    const editor = await loadedEditor('kind');
    const save = vi.spyOn(userApi, 'saveNote');
    editor.edit('kinder');
    editor.edit('kind');
    await editor.save();
    expect(save).not.toHaveBeenCalled();
  });

  it('sends the trimmed text once for two saves and shows what the service kept', async () => {
    const editor = await loadedEditor('');
    let answer: (value: { content: string }) => void = () => undefined;
    const save = vi.spyOn(userApi, 'saveNote').mockReturnValue(
      new Promise((resolve) => {
        answer = resolve;
      }),
    );
    editor.edit('  met at the meetup  ');
    const first = editor.save();
    const second = editor.save();
    expect(editor.store.getState().saving).toBe(true);
    answer({ content: 'met at the meetup' });
    await Promise.all([first, second]);

    expect(save).toHaveBeenCalledExactlyOnceWith('u2', 'met at the meetup');
    expect(editor.store.getState()).toEqual({
      text: 'met at the meetup',
      lastSaved: 'met at the meetup',
      loading: false,
      saving: false,
    });
    await editor.save();
    expect(save).toHaveBeenCalledOnce();
  });

  it('goes back to the saved text and says so when the save fails', async () => {
    const editor = await loadedEditor('kind');
    vi.spyOn(userApi, 'saveNote').mockRejectedValue(new Error('offline'));
    editor.edit('rude');
    await editor.save();
    expect(editor.store.getState()).toMatchObject({ text: 'kind', saving: false });
    expect(toastTexts()).toEqual(['Private note could not be saved']);
  });

  it('starts empty when the note cannot be loaded', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(userApi, 'getNote').mockRejectedValue(new Error('offline'));
    const editor = createNoteEditor('u2', 'profile.toast.noteSaveFailed');
    await editor.load();
    expect(editor.store.getState()).toMatchObject({ text: '', lastSaved: '', loading: false });
    expect(toastTexts()).toEqual([]);
  });

  it('keeps at most 512 characters', async () => {
    const editor = await loadedEditor('');
    editor.edit('x'.repeat(600));
    expect(editor.store.getState().text).toHaveLength(512);
  });
});
