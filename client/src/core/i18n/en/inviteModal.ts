import type { DictionaryPart } from '../types';

export const inviteModal = {
  'inviteModal.chip24h': '24 hours',
  'inviteModal.chipUnlimited': 'Permanent',
  'inviteModal.closeWindow': 'Close',
  'inviteModal.codeLabel': 'Invite code',
  'inviteModal.createOnlyBody': 'Share this link to bring people in. It stays valid for 24 hours.',
  'inviteModal.expiryAt': 'This link is valid until {value}.',
  'inviteModal.expiryUnlimited': 'This link never expires.',
  'inviteModal.kicker': 'Invite',
  'inviteModal.linkLabel': 'Invite link',
  'inviteModal.manageBody': 'Share this link to bring people in. You can also make it permanent.',
  'inviteModal.maxUses': '{count} uses',
  'inviteModal.noPermission': 'You do not have permission to create invites in this server.',
  'inviteModal.preparingBody': 'Preparing the invite...',
  'inviteModal.preparingCode': 'Creating...',
  'inviteModal.preparingLink': 'Preparing link...',
  'inviteModal.toggleBody': 'A permanent link never expires. Turn it off for a 24-hour link.',
  'inviteModal.toggleTitle': 'Permanent link',
  'inviteModal.unlimitedUses': 'Unlimited uses',
} satisfies DictionaryPart;
