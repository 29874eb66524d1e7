// How a user or server without a picture still looks like itself: initials on a gradient that the
// same id always gets.
import { formattingLocale } from '../i18n';

/** The first letter of each word of `name`, at most `max` of them, upper-cased; "?" for no name. */
export function initialsOf(name: string, max = 2): string {
  const letters = name
    .trim()
    .split(/\s+/)
    .filter((word) => word !== '')
    .slice(0, max)
    .map((word) => Array.from(word)[0] ?? '')
    .join('');
  return letters === '' ? '?' : letters.toLocaleUpperCase(formattingLocale());
}

/** FNV-1a: cheap, stable across runs and spread well enough for picking a hue. */
function hashOf(text: string): number {
  let hash = 0x811c9dc5;
  for (let index = 0; index < text.length; index += 1) {
    hash ^= text.charCodeAt(index);
    hash = Math.imul(hash, 0x01000193);
  }
  return hash >>> 0;
}

/**
 * A two-hue gradient from the cool half of the wheel (teal through violet to rose), calm beside the
 * deep-water surfaces and dark enough for light initials on top of it.
 */
export function gradientFor(id: string): string {
  const hash = hashOf(id);
  const hue = 165 + (hash % 175);
  const turn = 24 + ((hash >>> 9) % 36);
  return `linear-gradient(135deg, hsl(${hue}, 52%, 44%) 0%, hsl(${(hue + turn) % 360}, 58%, 27%) 100%)`;
}
