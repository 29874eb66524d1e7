export type ChannelNotificationLevel = 'Default' | 'AllMessages' | 'MentionsOnly' | 'Nothing';

/** Answer of the own mention preference change. */
export interface MentionPreference {
  userId: string;
  mentionsEnabled: boolean;
}
