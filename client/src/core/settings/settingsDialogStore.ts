import { create } from 'zustand';
import { useServerStore } from '../stores/serverStore';

export type SettingsSection = 'profile' | 'server' | 'audio' | 'security' | 'app';

export const settingsSections: readonly SettingsSection[] = [
  'profile',
  'server',
  'audio',
  'security',
  'app',
];

interface SettingsDialogState {
  open: boolean;
  section: SettingsSection;
  /** Opens the dialog; the server section needs an active server and falls back to the profile. */
  openSettings: (section?: SettingsSection) => void;
  showSection: (section: SettingsSection) => void;
  closeSettings: () => void;
}

function reachable(section: SettingsSection): SettingsSection {
  return section === 'server' && !useServerStore.getState().activeServerId ? 'profile' : section;
}

export const useSettingsDialogStore = create<SettingsDialogState>((set) => ({
  open: false,
  section: 'audio',
  openSettings: (section = 'audio') => set({ open: true, section: reachable(section) }),
  showSection: (section) => set({ section: reachable(section) }),
  closeSettings: () => set({ open: false }),
}));
