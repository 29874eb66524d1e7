// The private note about one user, as the popout and the profile dialog edit it: loaded once, saved
// only when changed, one save at a time, and back to the saved text when a save fails.
import { createStore } from 'zustand/vanilla';
import type { StoreApi } from 'zustand/vanilla';
import { userApi } from '../../core/api/userApi';
import type { TranslationKey } from '../../core/i18n';
import { describeError } from '../../core/session/describeError';
import { useToastStore } from '../../core/stores/toastStore';

export const NOTE_MAX_LENGTH = 512;

export interface NoteEditorState {
  /** What the field shows. */
  text: string;
  /** What the service holds, as it last answered. */
  lastSaved: string;
  loading: boolean;
  saving: boolean;
}

export interface NoteEditor {
  store: StoreApi<NoteEditorState>;
  /** A failed load leaves the note empty. */
  load: () => Promise<void>;
  edit: (text: string) => void;
  /** Settles (never rejects) once the text is saved, or reverted after a failure. */
  save: () => Promise<void>;
}

export function createNoteEditor(userId: string, failureKey: TranslationKey): NoteEditor {
  const store = createStore<NoteEditorState>()(() => ({
    text: '',
    lastSaved: '',
    loading: false,
    saving: false,
  }));
  let running: Promise<void> | null = null;

  const load = async () => {
    store.setState({ loading: true });
    let content = '';
    try {
      content = (await userApi.getNote(userId)).content;
    } catch (error) {
      console.warn('[app] loading a private note failed', error);
    }
    store.setState({ text: content, lastSaved: content, loading: false });
  };

  const edit = (text: string) => {
    store.setState({ text: text.slice(0, NOTE_MAX_LENGTH) });
  };

  const send = async (text: string) => {
    store.setState({ saving: true });
    try {
      const { content } = await userApi.saveNote(userId, text.trim());
      store.setState({ text: content, lastSaved: content });
    } catch (error) {
      useToastStore.getState().error(describeError(error, failureKey));
      store.setState((state) => ({ text: state.lastSaved }));
    } finally {
      store.setState({ saving: false });
      running = null;
    }
  };

  // A second save while one runs waits for that one instead of sending the text again.
  const save = () => {
    if (running) return running;
    const { text, lastSaved, loading } = store.getState();
    if (loading || text === lastSaved) return Promise.resolve();
    running = send(text);
    return running;
  };

  return { store, load, edit, save };
}
