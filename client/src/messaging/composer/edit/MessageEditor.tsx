// A sent message's text in place, being edited: mention suggestions as in the composer, Enter
// saves, Escape cancels.
import { useEffect, useId, useLayoutEffect, useState } from 'react';
import type { KeyboardEvent } from 'react';
import { useTranslation } from '../../../core/i18n';
import type { Message } from '../../../core/records';
import { useMentionSource } from '../../timeline/mentionLabels';
import { MentionSuggestions, suggestionOptionId } from '../MentionSuggestions';
import { useDraftEditor } from '../useDraftEditor';
import { saveMessageEdit } from './messageEdits';
import './MessageEditor.css';

export interface MessageEditorProps {
  message: Message;
  serverId: string | null;
  onClose: () => void;
}

const MAX_EDITOR_HEIGHT_PX = 320;

export function MessageEditor({ message, serverId, onClose }: MessageEditorProps) {
  const { t } = useTranslation();
  const idPrefix = useId();
  const editor = useDraftEditor(serverId, message.content);
  const { roles } = useMentionSource(serverId);
  const [saving, setSaving] = useState(false);
  const { inputRef, value } = editor;

  useEffect(() => {
    const input = inputRef.current;
    if (!input) return;
    input.focus();
    input.setSelectionRange(input.value.length, input.value.length);
  }, [inputRef]);

  useLayoutEffect(() => {
    const input = inputRef.current;
    if (!input) return;
    input.style.height = 'auto';
    input.style.height = `${String(Math.min(input.scrollHeight, MAX_EDITOR_HEIGHT_PX))}px`;
  }, [inputRef, value]);

  const save = async () => {
    if (saving) return;
    setSaving(true);
    const done = await saveMessageEdit(message, editor.encoded);
    setSaving(false);
    if (done) onClose();
    else editor.focus();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing) return;
    // Escape closes the suggestions and leaves the editor in the same press.
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onClose();
      return;
    }
    if (editor.handleSuggestionKey(event)) return;
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      void save();
    }
  };

  return (
    <div className="message-editor" data-testid="message-editor">
      {editor.suggestions ? (
        <MentionSuggestions
          lists={editor.suggestions}
          activeIndex={editor.activeIndex}
          serverRoles={roles}
          onPick={editor.apply}
          idPrefix={idPrefix}
        />
      ) : null}
      <textarea
        ref={inputRef}
        className="message-editor__input"
        data-testid="message-editor-input"
        rows={1}
        value={value}
        aria-label={t('chat.action.edit')}
        aria-autocomplete="list"
        aria-expanded={editor.suggestions !== null}
        aria-activedescendant={
          editor.suggestions ? suggestionOptionId(idPrefix, editor.activeIndex) : undefined
        }
        aria-busy={saving || undefined}
        readOnly={saving}
        onChange={(event) => {
          editor.change(event.target.value, event.target.selectionStart);
        }}
        onSelect={(event) => {
          editor.moveCaret(event.currentTarget.selectionStart);
        }}
        onKeyDown={onKeyDown}
      />
      <p className="message-editor__hint">{t('chat.editHint')}</p>
    </div>
  );
}
