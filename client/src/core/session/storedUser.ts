// The stored copy of the signed-in user, read leniently: members that are missing or of the wrong
// type take their defaults, so an older stored copy still signs the user in.
import { readPresence } from '../records';
import type { User } from '../records';

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function nullableText(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

export function normalizeUser(value: unknown): User | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const raw = value as Record<string, unknown>;
  return {
    id: text(raw.id),
    username: text(raw.username),
    displayName: text(raw.displayName),
    email: text(raw.email),
    avatarUrl: nullableText(raw.avatarUrl),
    bannerUrl: nullableText(raw.bannerUrl),
    aboutMe: nullableText(raw.aboutMe),
    pronouns: nullableText(raw.pronouns),
    status: readPresence(raw.status),
    isPlatformAdmin: raw.isPlatformAdmin === true,
    allowDirectMessagesFromNonFriends: raw.allowDirectMessagesFromNonFriends !== false,
  };
}

export function parseStoredUser(stored: string | null): User | null {
  const trimmed = stored?.trim() ?? '';
  if (trimmed === '') return null;
  try {
    return normalizeUser(JSON.parse(trimmed));
  } catch {
    return null;
  }
}
