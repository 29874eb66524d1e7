// The input under a channel's timeline: the draft with mention and command suggestions, the reply
// being written, pending files and voice recordings, and the send button.
import { useEffect, useId } from 'react';
import type { ClipboardEvent, KeyboardEvent } from 'react';
import { CommandBar } from '../../admin/commands/CommandBar';
import { CommandSuggestions } from '../../admin/commands/CommandSuggestions';
import { useTranslation } from '../../core/i18n';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';
import { AttachButton } from '../attachments/AttachButton';
import { AttachmentChips } from '../attachments/AttachmentChips';
import type { PendingAttachments } from '../attachments/pendingAttachments';
import { useMentionSource } from '../timeline/mentionLabels';
import { ComposerSendButton } from './ComposerSendButton';
import { MentionSuggestions, suggestionOptionId } from './MentionSuggestions';
import { ReplyBar } from './ReplyBar';
import { useComposerCommands } from './useComposerCommands';
import { useAutosizeInput } from './useAutosizeInput';
import { useComposerSend } from './useComposerSend';
import { useDraftEditor } from './useDraftEditor';
import { useTypingAnnouncer } from './useTypingAnnouncer';
import { VoiceRecordControls } from './VoiceRecordControls';
import { useVoiceRecorder } from './voice/useVoiceRecorder';
import './ChannelComposer.css';

export interface ChannelComposerProps {
  channelId: string;
  channelName: string;
  serverId: string | null;
  pending: PendingAttachments;
}

export function ChannelComposer({
  channelId,
  channelName,
  serverId,
  pending,
}: ChannelComposerProps) {
  const { t } = useTranslation();
  const idPrefix = useId();
  const editor = useDraftEditor(serverId);
  const commands = useComposerCommands(serverId, editor);
  const { roles } = useMentionSource(serverId);
  const replyTarget = useChannelMessageStore((state) => state.replyTargets[channelId] ?? null);
  const clearReplyTarget = useChannelMessageStore((state) => state.clearReplyTarget);
  const announceTyping = useTypingAnnouncer('channel', channelId);
  const recorder = useVoiceRecorder((file) => {
    pending.addFiles([file]);
  });
  const { sending, canSend, send } = useComposerSend({
    channelId,
    editor,
    pending,
    command: commands,
    replyTarget,
    forgetCommand: commands.forget,
  });

  // The reply belongs to this channel's composer: leaving the channel drops it.
  useEffect(() => () => clearReplyTarget(channelId), [channelId, clearReplyTarget]);

  const { inputRef, value } = editor;
  useAutosizeInput(inputRef, value);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (commands.handleKey(event) || editor.handleSuggestionKey(event)) return;
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      void send();
    }
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const files = Array.from(event.clipboardData.files);
    if (files.length === 0 || !pending.canAddMore || sending) return;
    event.preventDefault();
    pending.addFiles(files);
  };

  const showCommands = commands.suggestions.length > 0;
  const mentionLists = showCommands ? null : editor.suggestions;
  const controlsLocked = sending || !pending.canAddMore;

  return (
    <div className="composer" data-testid="composer">
      {showCommands ? (
        <div className="composer__popover">
          <CommandSuggestions
            commands={commands.suggestions}
            activeIndex={commands.activeIndex}
            onPick={commands.take}
          />
        </div>
      ) : null}
      {mentionLists ? (
        <MentionSuggestions
          lists={mentionLists}
          activeIndex={editor.activeIndex}
          serverRoles={roles}
          onPick={editor.apply}
          idPrefix={idPrefix}
        />
      ) : null}
      {replyTarget ? (
        <ReplyBar
          target={replyTarget}
          serverId={serverId}
          onClear={() => {
            clearReplyTarget(channelId);
          }}
        />
      ) : null}
      <AttachmentChips
        attachments={pending.attachments}
        onRemove={pending.remove}
        disabled={sending}
      />
      {commands.resolved ? <CommandBar command={commands.resolved} /> : null}
      <div className={`composer__box${sending ? ' composer__box--sending' : ''}`}>
        <AttachButton onFiles={pending.addFiles} disabled={controlsLocked} />
        <textarea
          ref={inputRef}
          className="composer__input"
          data-testid="composer-input"
          rows={1}
          value={value}
          placeholder={t('chat.placeholder', { channel: channelName })}
          aria-label={t('chat.placeholder', { channel: channelName })}
          aria-autocomplete="list"
          aria-expanded={mentionLists !== null}
          aria-activedescendant={
            mentionLists ? suggestionOptionId(idPrefix, editor.activeIndex) : undefined
          }
          disabled={sending}
          onChange={(event) => {
            const text = event.target.value;
            editor.change(text, event.target.selectionStart);
            if (text !== '') announceTyping();
          }}
          onSelect={(event) => {
            editor.moveCaret(event.currentTarget.selectionStart);
          }}
          onKeyDown={onKeyDown}
          onPaste={onPaste}
        />
        <VoiceRecordControls recorder={recorder} disabled={controlsLocked} />
        <ComposerSendButton sending={sending} disabled={!canSend} onSend={() => void send()} />
      </div>
    </div>
  );
}
