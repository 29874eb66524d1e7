// The permissions an override rule can touch, grouped as the rule editor shows them.
import type { PermissionName } from '../../core/records';

export type OverrideGroupId = 'server' | 'invites' | 'moderation' | 'reactions' | 'channel';

export interface OverrideGroup {
  id: OverrideGroupId;
  permissions: readonly PermissionName[];
}

export const OVERRIDE_GROUPS: readonly OverrideGroup[] = [
  {
    id: 'server',
    permissions: [
      'Administrator',
      'ManageServerSettings',
      'CreateChannels',
      'EditChannels',
      'DeleteChannels',
      'ManageChannelOrder',
      'ManageRoles',
    ],
  },
  { id: 'invites', permissions: ['CreateInvites', 'ManageInvites'] },
  {
    id: 'moderation',
    permissions: [
      'KickMembers',
      'MuteMembers',
      'BanMembers',
      'TimeoutMembers',
      'ManageMessages',
      'MoveMembers',
    ],
  },
  {
    id: 'reactions',
    permissions: ['AddReactions', 'ManageReactions', 'ManageCustomEmoji', 'UseExternalEmoji'],
  },
  {
    id: 'channel',
    permissions: [
      'ViewChannel',
      'SendMessages',
      'ReadMessageHistory',
      'Connect',
      'Speak',
      'Stream',
    ],
  },
];
