import { useTranslation } from '../../core/i18n';
import { useConversationStore } from '../../core/stores/conversationStore';
import { useServerStore } from '../../core/stores/serverStore';
import { useVoiceStore } from '../../core/stores/voiceStore';
import { voiceLocation } from './voiceLocation';

/** The name of the place the user talks in; null out of voice. */
export function useVoiceLocation(): string | null {
  const { t } = useTranslation();
  const scope = useVoiceStore((state) => state.activeScope);
  const channelId = useVoiceStore((state) => state.activeChannelId);
  const conversationId = useVoiceStore((state) => state.activeConversationId);
  const server = useServerStore((state) =>
    state.servers.find((entry) =>
      state.channels[entry.id]?.some((channel) => channel.id === channelId),
    ),
  );
  const channel = useServerStore((state) =>
    server ? state.channels[server.id]?.find((entry) => entry.id === channelId) : undefined,
  );
  const conversation = useConversationStore((state) =>
    conversationId ? state.summaries[conversationId] : undefined,
  );
  if (scope === 'channel') return voiceLocation({ scope, server, channel }, t('dock.voice.call'));
  if (scope === 'conversation') return voiceLocation({ scope, conversation }, t('dock.voice.call'));
  return null;
}
