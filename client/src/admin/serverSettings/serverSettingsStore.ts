// Which server's settings window is open, and on which tab.
import { create } from 'zustand';
import type { ServerSettingsTabId } from './serverSettingsTabs';

interface ServerSettingsState {
  serverId: string | null;
  /** The tab asked for; null opens the first tab the user may see. */
  tab: ServerSettingsTabId | null;
  openFor: (serverId: string, tab?: ServerSettingsTabId) => void;
  showTab: (tab: ServerSettingsTabId) => void;
  close: () => void;
}

export const useServerSettingsStore = create<ServerSettingsState>()((set) => ({
  serverId: null,
  tab: null,
  openFor: (serverId, tab) => set({ serverId, tab: tab ?? null }),
  showTab: (tab) => set({ tab }),
  close: () => set({ serverId: null, tab: null }),
}));
