// One message editor's draft with its mention suggestions, shared by the channel composer and the
// inline editor of a sent message. The text field stays the source of the caret; this hook keeps
// the spans in step with every change and puts the caret back after a suggestion is applied.
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { KeyboardEvent, RefObject } from 'react';
import { useTranslation } from '../../core/i18n';
import { useAuthStore } from '../../core/stores/authStore';
import { roleMentionLook, useMentionSource, userMentionLook } from '../timeline/mentionLabels';
import {
  adjustSpans,
  applyMention,
  decodeContent,
  encodeDraft,
  findMentionQuery,
  flattenSuggestions,
  suggestMentions,
} from './draftEditor';
import type {
  Draft,
  MentionLabelOf,
  MentionQuery,
  MentionSuggestionLists,
  MentionTarget,
} from './draftEditor';

export interface DraftEditor {
  inputRef: RefObject<HTMLTextAreaElement | null>;
  value: string;
  caret: number;
  /** The wire text with mention tokens. */
  encoded: string;
  /** Open suggestions, or null while there is no query, nothing matches or the list was dismissed. */
  suggestions: MentionSuggestionLists | null;
  flat: MentionTarget[];
  activeIndex: number;
  /** From the text field: the new text and where the caret is. */
  change: (text: string, caret: number) => void;
  /** The caret moved without a change of text. */
  moveCaret: (caret: number) => void;
  /** Replaces the text from code (a taken command), keeping the spans the change did not touch. */
  replace: (text: string, caret: number) => void;
  apply: (target: MentionTarget) => void;
  /** Arrow keys, Enter, Tab and Escape while suggestions are open; true when the key was used. */
  handleSuggestionKey: (event: KeyboardEvent) => boolean;
  /** Starts over from stored content (tokens become labels). */
  load: (content: string) => void;
  focus: () => void;
}

const EMPTY: Draft = { text: '', spans: [] };

/** Labels for stored mention tokens, from the server's members and roles. */
export function useMentionLabelOf(serverId: string | null): MentionLabelOf {
  const source = useMentionSource(serverId);
  const { t } = useTranslation();
  return useCallback(
    (type, id) =>
      type === 'user'
        ? (userMentionLook(source, id).label ?? t('mentions.labelFallback'))
        : (roleMentionLook(source, id).label ?? t('mentions.roleFallback')),
    [source, t],
  );
}

export function useDraftEditor(serverId: string | null, initialContent = ''): DraftEditor {
  const { lowerCase, compare } = useTranslation();
  const selfId = useAuthStore((state) => state.user?.id ?? null);
  const source = useMentionSource(serverId);
  const labelOf = useMentionLabelOf(serverId);
  const inputRef = useRef<HTMLTextAreaElement | null>(null);
  const [draft, setDraft] = useState<Draft>(() =>
    initialContent === '' ? EMPTY : decodeContent(initialContent, labelOf),
  );
  const [caret, setCaret] = useState(draft.text.length);
  const [dismissed, setDismissed] = useState(false);
  const [activeIndex, setActiveIndex] = useState(0);
  // The caret to put into the text field once the new text is on screen.
  const pendingCaret = useRef<number | null>(null);

  useLayoutEffect(() => {
    const input = inputRef.current;
    const wanted = pendingCaret.current;
    if (!input || wanted === null) return;
    pendingCaret.current = null;
    input.setSelectionRange(wanted, wanted);
  });

  const query: MentionQuery | null = dismissed ? null : findMentionQuery(draft.text, caret);
  const queryText = query?.query ?? null;
  const suggestions = useMemo(() => {
    if (queryText === null) return null;
    const lists = suggestMentions(
      { members: source.members, roles: source.roles, selfId, lowerCase, compare },
      queryText,
    );
    return lists.users.length + lists.roles.length === 0 ? null : lists;
  }, [queryText, source, selfId, lowerCase, compare]);
  const flat = useMemo(() => (suggestions ? flattenSuggestions(suggestions) : []), [suggestions]);
  const boundedIndex = flat.length === 0 ? 0 : Math.min(activeIndex, flat.length - 1);

  const setText = useCallback((text: string, nextCaret: number) => {
    setDraft((current) => ({ text, spans: adjustSpans(current.text, text, current.spans) }));
    setCaret(nextCaret);
    setDismissed(false);
    setActiveIndex(0);
  }, []);

  const replace = useCallback(
    (text: string, nextCaret: number) => {
      setText(text, nextCaret);
      pendingCaret.current = nextCaret;
    },
    [setText],
  );

  const moveCaret = useCallback(
    (next: number) => {
      if (next === caret) return;
      setCaret(next);
      setDismissed(false);
    },
    [caret],
  );

  const apply = useCallback(
    (target: MentionTarget) => {
      if (!query) return;
      const applied = applyMention(draft, query, target);
      setDraft({ text: applied.text, spans: applied.spans });
      setCaret(applied.caret);
      setActiveIndex(0);
      pendingCaret.current = applied.caret;
      inputRef.current?.focus();
    },
    [draft, query],
  );

  const handleSuggestionKey = useCallback(
    (event: KeyboardEvent): boolean => {
      if (flat.length === 0) return false;
      const step = event.key === 'ArrowDown' ? 1 : event.key === 'ArrowUp' ? -1 : 0;
      if (step !== 0) {
        setActiveIndex((boundedIndex + step + flat.length) % flat.length);
      } else if ((event.key === 'Enter' && !event.shiftKey) || event.key === 'Tab') {
        const target = flat[boundedIndex];
        if (target) apply(target);
      } else if (event.key === 'Escape') {
        setDismissed(true);
      } else return false;
      event.preventDefault();
      return true;
    },
    [apply, boundedIndex, flat],
  );

  const load = useCallback(
    (content: string) => {
      const next = content === '' ? EMPTY : decodeContent(content, labelOf);
      setDraft(next);
      setCaret(next.text.length);
      setDismissed(false);
      setActiveIndex(0);
      pendingCaret.current = next.text.length;
    },
    [labelOf],
  );

  const focus = useCallback(() => {
    inputRef.current?.focus();
  }, []);

  return {
    inputRef,
    value: draft.text,
    caret,
    encoded: encodeDraft(draft),
    suggestions,
    flat,
    activeIndex: boundedIndex,
    change: setText,
    moveCaret,
    replace,
    apply,
    handleSuggestionKey,
    load,
    focus,
  };
}
