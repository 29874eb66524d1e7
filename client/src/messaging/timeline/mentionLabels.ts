// Who a mention token names and in which colour, from the loaded members and roles of one server.
import { useMemo } from 'react';
import { memberColor } from '../../admin/permissions/roleOrder';
import { useTranslation } from '../../core/i18n';
import type { Role, ServerMember } from '../../core/records';
import { useServerStore } from '../../core/stores/serverStore';
import type { MentionSegment } from './contentRule';

export interface MentionSource {
  /** The server's loaded members, searched first. */
  members: readonly ServerMember[];
  /** The paged member directory, for people the member list has not loaded. */
  directory: readonly ServerMember[];
  roles: readonly Role[];
}

export interface MentionLook {
  /** Null when the member or role is not known here; the view shows its fallback word. */
  label: string | null;
  /** A role colour; null keeps the pill's own colour. */
  color: string | null;
}

const NONE: readonly never[] = [];

function nonBlank(text: string | null | undefined): string | null {
  return text && text.trim() !== '' ? text : null;
}

export function findMember(source: MentionSource, userId: string): ServerMember | null {
  return (
    source.members.find((member) => member.userId === userId) ??
    source.directory.find((member) => member.userId === userId) ??
    null
  );
}

export function userMentionLook(source: MentionSource, userId: string): MentionLook {
  const member = findMember(source, userId);
  if (!member) return { label: null, color: null };
  return {
    label: nonBlank(member.nickname) ?? nonBlank(member.displayName),
    color: memberColor(member, source.roles),
  };
}

export function roleMentionLook(source: MentionSource, roleId: string): MentionLook {
  const role = source.roles.find((candidate) => candidate.id === roleId);
  return { label: nonBlank(role?.name), color: role?.colorHex ?? null };
}

/** The members and roles of `serverId`; empty lists without a server or before they load. */
export function useMentionSource(serverId: string | null): MentionSource {
  const members = useServerStore((state) => (serverId ? state.members[serverId] : undefined));
  const directory = useServerStore((state) =>
    serverId ? state.memberDirectory[serverId] : undefined,
  );
  const roles = useServerStore((state) => (serverId ? state.roles[serverId] : undefined));
  return useMemo(
    () => ({ members: members ?? NONE, directory: directory ?? NONE, roles: roles ?? NONE }),
    [members, directory, roles],
  );
}

export interface ResolvedMention {
  /** Without the "@". */
  label: string;
  color: string | null;
}

/** Labels and colours for mention tokens, with the translated fallback words. */
export function useMentionResolver(
  serverId: string | null,
): (mention: MentionSegment) => ResolvedMention {
  const source = useMentionSource(serverId);
  const { t } = useTranslation();
  return useMemo(
    () => (mention) => {
      const look =
        mention.kind === 'userMention'
          ? userMentionLook(source, mention.userId)
          : roleMentionLook(source, mention.roleId);
      const fallback =
        mention.kind === 'userMention' ? t('mentions.labelFallback') : t('mentions.roleFallback');
      return { label: look.label ?? fallback, color: look.color };
    },
    [source, t],
  );
}
