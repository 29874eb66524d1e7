// Reading hub payloads: they come from outside, so every field is checked before a store sees it.
import { isJsonArray, isJsonObject, readPresence } from '../../records';
import type { ConversationMessage, Message, Presence } from '../../records';
import { readStoredUser } from '../../session/storedSession';

export type HubPayload = Record<string, unknown>;

/** A handler gets the event's first argument; one that is not an object is never passed on. */
export type HubEventHandler = (payload: HubPayload) => void | Promise<void>;

/** A non-empty text field, or null. */
export function textField(payload: HubPayload, name: string): string | null {
  const value = payload[name];
  return typeof value === 'string' && value !== '' ? value : null;
}

/** A text field that may be absent or null; anything else is treated as absent. */
export function optionalText(payload: HubPayload, name: string): string | null {
  const value = payload[name];
  return typeof value === 'string' ? value : null;
}

/** A text field trimmed, or null when nothing is left. */
export function trimmedText(payload: HubPayload, name: string): string | null {
  const value = optionalText(payload, name)?.trim() ?? '';
  return value === '' ? null : value;
}

export function presenceField(payload: HubPayload, name: string): Presence {
  return readPresence(payload[name]);
}

/** Every named field is a non-empty text. */
export function hasTexts(payload: HubPayload, ...names: string[]): boolean {
  return names.every((name) => textField(payload, name) !== null);
}

export function listField(payload: HubPayload, name: string): unknown[] | null {
  const value = payload[name];
  return isJsonArray(value) ? value : null;
}

/**
 * A channel or conversation message as the service sends it, or null without the ids the stores key
 * it by. Missing lists read as empty, so a view never meets a message without them.
 */
export function readMessagePayload(payload: HubPayload, scopeField: 'channelId'): Message | null;
export function readMessagePayload(
  payload: HubPayload,
  scopeField: 'conversationId',
): ConversationMessage | null;
export function readMessagePayload(
  payload: HubPayload,
  scopeField: string,
): Message | ConversationMessage | null {
  if (!hasTexts(payload, 'id', scopeField, 'authorId', 'createdAt')) return null;
  return {
    ...payload,
    attachments: listField(payload, 'attachments') ?? [],
    reactions: listField(payload, 'reactions') ?? [],
  } as unknown as Message;
}

export function signedInUserId(): string | null {
  const id = readStoredUser()?.id ?? '';
  return id === '' ? null : id;
}

export { isJsonObject };
