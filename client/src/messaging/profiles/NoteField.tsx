import { useId } from 'react';
import { useTranslation } from '../../core/i18n';
import type { TranslationKey } from '../../core/i18n';
import { TextArea } from '../../core/ui';
import { NOTE_MAX_LENGTH } from './noteEditor';
import type { NoteEditor, NoteEditorState } from './noteEditor';
import './NoteField.css';

export interface NoteTexts {
  label: TranslationKey;
  hint: TranslationKey;
  loading: TranslationKey;
  placeholder: TranslationKey;
  saving: TranslationKey;
}

export const POPOUT_NOTE_TEXTS: NoteTexts = {
  label: 'members.popout.note',
  hint: 'members.popout.noteVisibleOnlyToYou',
  loading: 'members.popout.noteLoading',
  placeholder: 'members.popout.notePlaceholder',
  saving: 'members.popout.noteSaving',
};

export const DIALOG_NOTE_TEXTS: NoteTexts = {
  label: 'profile.section.note',
  hint: 'profile.section.noteVisibleOnlyToYou',
  loading: 'profile.section.noteLoading',
  placeholder: 'profile.section.notePlaceholder',
  saving: 'profile.section.noteSaving',
};

export interface NoteFieldProps {
  editor: NoteEditor;
  state: NoteEditorState;
  texts: NoteTexts;
}

/** The private note: read-only while it loads or saves, so a late answer never eats typing. */
export function NoteField({ editor, state, texts }: NoteFieldProps) {
  const { t } = useTranslation();
  const hintId = useId();
  const { text, loading, saving } = state;
  return (
    <div className="note-field" data-testid="private-note">
      <TextArea
        label={t(texts.label)}
        value={text}
        onValueChange={editor.edit}
        placeholder={t(loading ? texts.loading : texts.placeholder)}
        readOnly={loading || saving}
        aria-busy={loading || saving || undefined}
        aria-describedby={hintId}
        maxLength={NOTE_MAX_LENGTH}
        rows={2}
        onBlur={() => void editor.save()}
      />
      <div className="note-field__footer">
        <span id={hintId}>{t(texts.hint)}</span>
        <span className="note-field__count" aria-live="polite">
          {saving ? t(texts.saving) : `${text.length}/${NOTE_MAX_LENGTH}`}
        </span>
      </div>
    </div>
  );
}
