import type { SettingsSection } from './settingsDialogStore';

/** The server section exists only while a server is active; without one the profile stands in. */
export function visibleSection(
  requested: SettingsSection,
  hasActiveServer: boolean,
): SettingsSection {
  return requested === 'server' && !hasActiveServer ? 'profile' : requested;
}
