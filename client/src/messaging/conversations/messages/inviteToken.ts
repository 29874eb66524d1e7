// A conversation message may carry a server invite as its whole content: "parlune-invite:" + code.

const INVITE_PREFIX = 'parlune-invite:';

/** The invite code the content carries, or null when it is no invite token. */
export function inviteCodeOf(content: string): string | null {
  const trimmed = content.trim();
  if (!trimmed.startsWith(INVITE_PREFIX)) return null;
  const code = trimmed.slice(INVITE_PREFIX.length).trim();
  return code === '' ? null : code;
}
