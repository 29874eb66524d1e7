// Sending from the channel composer: one send at a time, slash commands checked and run first,
// pending files uploaded before the message, and the draft given back when anything fails.
import { useCallback, useEffect, useRef, useState } from 'react';
import { messageApi } from '../../core/api/messageApi';
import { translate } from '../../core/i18n';
import type { Message, ServerCommand } from '../../core/records';
import { describeError } from '../../core/session/describeError';
import { useChannelMessageStore } from '../../core/stores/channelMessageStore';
import { useToastStore } from '../../core/stores/toastStore';
import type { PendingAttachments } from '../attachments/pendingAttachments';
import { uploadPendingAttachments } from '../attachments/uploadAttachments';
import type { DraftEditor } from './useDraftEditor';

export interface CommandState {
  /** The draft's first non-blank character is "/". */
  commandMode: boolean;
  /** Several commands share the typed name and none was picked. */
  ambiguous: boolean;
  resolved: ServerCommand | null;
}

export interface ComposerSendInput {
  channelId: string;
  editor: Pick<DraftEditor, 'value' | 'encoded' | 'load' | 'focus'>;
  pending: PendingAttachments;
  command: CommandState;
  replyTarget: Message | null;
  /** Forgets the command picked from the suggestions. */
  forgetCommand: () => void;
}

export interface ComposerSend {
  sending: boolean;
  /** A send may start: text or files, and none running. */
  canSend: boolean;
  send: () => Promise<void>;
}

function showError(message: string): void {
  useToastStore.getState().error(message);
}

export function useComposerSend(input: ComposerSendInput): ComposerSend {
  const { channelId, editor, pending, command, replyTarget, forgetCommand } = input;
  // A counter, not a flag: it guards re-entry before React has drawn the disabled controls.
  const running = useRef(0);
  const [sending, setSending] = useState(false);
  // The field is disabled while sending; it can take the focus back only once it is enabled again.
  const refocus = useRef(false);
  const { focus } = editor;
  useEffect(() => {
    if (sending || !refocus.current) return;
    refocus.current = false;
    focus();
  }, [sending, focus]);
  const hasText = editor.value.trim() !== '';

  const send = useCallback(async () => {
    const display = editor.value.trim();
    const encoded = editor.encoded.trim();
    if ((display === '' && !pending.hasAny) || running.current > 0) return;
    if (command.commandMode) {
      if (command.ambiguous) {
        showError(translate('chat.command.ambiguous'));
        return;
      }
      if (command.resolved && (pending.hasAny || replyTarget)) {
        showError(translate('chat.command.attachmentsUnsupported'));
        return;
      }
    }

    running.current += 1;
    setSending(true);
    const clearAll = () => {
      editor.load('');
      forgetCommand();
      useChannelMessageStore.getState().clearReplyTarget(channelId);
      pending.clear();
    };
    let uploading = false;
    try {
      if (command.resolved) {
        await messageApi.executeCommand(channelId, {
          commandId: command.resolved.id,
          rawInput: display,
        });
      } else {
        uploading = true;
        const attachments = pending.hasAny
          ? await uploadPendingAttachments(channelId, pending)
          : [];
        uploading = false;
        await messageApi.send(channelId, {
          content: encoded,
          replyToMessageId: replyTarget?.id ?? null,
          attachments,
        });
      }
      clearAll();
    } catch (error) {
      editor.load(encoded);
      showError(describeError(error, uploading ? 'chat.uploadFailed' : 'chat.sendFailed'));
    } finally {
      running.current -= 1;
      refocus.current = true;
      setSending(running.current > 0);
    }
  }, [channelId, command, editor, forgetCommand, pending, replyTarget]);

  return { sending, canSend: !sending && (hasText || pending.hasAny), send };
}
