import { useMemo } from 'react';
import { useTranslation } from '../i18n';
import { useAuthStore } from '../stores/authStore';
import { orderConversationSummaries } from '../stores/conversationOrder';
import { useConversationStore } from '../stores/conversationStore';
import { useServerStore } from '../stores/serverStore';
import { buildSwitcherEntries } from './quickSwitcherEntries';
import type { SwitcherEntry } from './quickSwitcherEntries';

/** Every row the quick switcher can offer, rebuilt when the stores or the language change. */
export function useSwitcherEntries(): SwitcherEntry[] {
  const { t } = useTranslation();
  const servers = useServerStore((state) => state.servers);
  const channels = useServerStore((state) => state.channels);
  const summaries = useConversationStore((state) => state.summaries);
  const currentUserId = useAuthStore((state) => state.user?.id ?? null);
  return useMemo(
    () =>
      buildSwitcherEntries(
        {
          servers,
          channels,
          conversations: orderConversationSummaries(Object.values(summaries)),
          currentUserId,
        },
        t,
      ),
    [servers, channels, summaries, currentUserId, t],
  );
}
