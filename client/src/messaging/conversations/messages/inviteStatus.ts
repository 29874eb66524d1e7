// What an invite card says about its invite, and whether it can still be used.
import type { TranslationKey } from '../../../core/i18n';
import type { InvitePreview } from '../../../core/records';

export type InviteStatus = 'expired' | 'usedUp' | 'temporary' | 'permanent';

export function inviteStatus(preview: InvitePreview, now: number): InviteStatus {
  const expiresAt = preview.expiresAt === null ? null : Date.parse(preview.expiresAt);
  if (expiresAt !== null && !(expiresAt > now)) return 'expired';
  if (preview.maxUses !== null && preview.useCount >= preview.maxUses) return 'usedUp';
  return expiresAt !== null ? 'temporary' : 'permanent';
}

export const INVITE_STATUS_TEXT: Record<InviteStatus, TranslationKey> = {
  expired: 'social.inviteCard.expired',
  usedUp: 'social.inviteCard.maxUsesReached',
  temporary: 'social.inviteCard.temporary',
  permanent: 'social.inviteCard.permanent',
};

export function isUsable(status: InviteStatus): boolean {
  return status === 'temporary' || status === 'permanent';
}
