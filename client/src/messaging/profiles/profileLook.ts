// What the popout and the profile dialog share about how a person looks.
import { memberColor } from '../../admin/permissions/roleOrder';
import { readPresence } from '../../core/records';
import type { Presence, Role, ServerMember } from '../../core/records';
import { useAuthStore } from '../../core/stores/authStore';
import { useEffectiveOwnPresence } from '../../core/stores/ownPresence';

/** The banner without a coloured role. */
export const DEFAULT_BANNER_COLOR = '#5865f2';

/** The colour of the member's most senior coloured role in that server. */
export function bannerColor(member: ServerMember | undefined, roles: readonly Role[]): string {
  return (member ? memberColor(member, roles) : null) ?? DEFAULT_BANNER_COLOR;
}

/** The signed-in user as others can see them right now; everyone else as the service says. */
export function useShownPresence(userId: string, status: unknown): Presence {
  const ownId = useAuthStore((state) => state.user?.id);
  const ownPresence = useEffectiveOwnPresence();
  return userId === ownId ? ownPresence : readPresence(status);
}
