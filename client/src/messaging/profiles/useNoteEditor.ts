import { useEffect, useState } from 'react';
import { useStore } from 'zustand';
import type { TranslationKey } from '../../core/i18n';
import { createNoteEditor } from './noteEditor';
import type { NoteEditor, NoteEditorState } from './noteEditor';

/**
 * The note about `userId`, loaded when the view mounts. Whatever way the view goes away, a changed
 * note is saved then too; the closing paths save first themselves, so this one usually finds nothing.
 */
export function useNoteEditor(
  userId: string,
  failureKey: TranslationKey,
): { editor: NoteEditor; state: NoteEditorState } {
  const [editor] = useState(() => createNoteEditor(userId, failureKey));
  const state = useStore(editor.store);
  useEffect(() => {
    void editor.load();
    return () => {
      void editor.save();
    };
  }, [editor]);
  return { editor, state };
}
