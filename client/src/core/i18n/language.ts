// The active language: the user's preference, or for `system` the webview's language (English for
// any "en…" tag, Turkish for everything else). Views subscribe; other code reads it when it needs it.
import type { Language } from './types';

export type LanguagePreference = 'system' | Language;

type Listener = () => void;

let preference: LanguagePreference = 'system';
let systemTag = readSystemTag();
let active = resolveLanguage(preference, systemTag);
const listeners = new Set<Listener>();

function readSystemTag(): string {
  return typeof navigator === 'undefined' ? '' : navigator.language;
}

export function resolveLanguage(choice: LanguagePreference, systemLanguageTag: string): Language {
  if (choice !== 'system') return choice;
  return systemLanguageTag.trim().toLowerCase().startsWith('en') ? 'en' : 'tr';
}

function recompute(): void {
  const next = resolveLanguage(preference, systemTag);
  if (next === active) return;
  active = next;
  for (const listener of [...listeners]) listener();
}

export function getActiveLanguage(): Language {
  return active;
}

export function getLanguagePreference(): LanguagePreference {
  return preference;
}

/** Called by the settings whenever `localePreference` changes (and once with the stored value). */
export function setLanguagePreference(next: LanguagePreference): void {
  preference = next;
  recompute();
}

export function subscribeLanguage(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function onSystemLanguageChange(): void {
  systemTag = readSystemTag();
  recompute();
}

if (typeof window !== 'undefined')
  window.addEventListener('languagechange', onSystemLanguageChange);

/** Keeps the page's `lang` on the active language, for screen readers and the browser's text tools. */
export function mirrorLanguageOnDocument(root: HTMLElement = document.documentElement): () => void {
  const apply = () => {
    root.lang = active;
  };
  apply();
  return subscribeLanguage(apply);
}
