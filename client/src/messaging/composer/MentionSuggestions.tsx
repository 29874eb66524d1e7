// The people and roles an "@" may name, above the editor. Rows act on pointer press so the text
// field keeps the focus and the caret.
import type { PointerEvent } from 'react';
import { memberColor } from '../../admin/permissions/roleOrder';
import { useTranslation } from '../../core/i18n';
import type { Role, ServerMember } from '../../core/records';
import { Avatar } from '../../core/ui';
import { memberLabel } from './draftEditor';
import type { MentionSuggestionLists, MentionTarget } from './draftEditor';
import './MentionSuggestions.css';

export interface MentionSuggestionsProps {
  lists: MentionSuggestionLists;
  /** Index into users followed by roles. */
  activeIndex: number;
  /** All roles of the server, for member colours. */
  serverRoles: readonly Role[];
  onPick: (target: MentionTarget) => void;
  /** Ties the rows to the text field's `aria-activedescendant`. */
  idPrefix: string;
}

export function suggestionOptionId(idPrefix: string, index: number): string {
  return `${idPrefix}-option-${String(index)}`;
}

export function MentionSuggestions({
  lists,
  activeIndex,
  serverRoles,
  onPick,
  idPrefix,
}: MentionSuggestionsProps) {
  const { t } = useTranslation();
  const press = (target: MentionTarget) => (event: PointerEvent) => {
    event.preventDefault();
    onPick(target);
  };
  const optionProps = (index: number) => ({
    id: suggestionOptionId(idPrefix, index),
    role: 'option' as const,
    'aria-selected': index === activeIndex,
    className: `mention-suggestions__row${index === activeIndex ? ' mention-suggestions__row--active' : ''}`,
  });

  return (
    <div
      className="mention-suggestions"
      role="listbox"
      aria-label={t('mentions.section.users')}
      data-testid="mention-suggestions"
    >
      {lists.users.length > 0 ? (
        <div role="group" aria-label={t('mentions.section.users')}>
          <p className="mention-suggestions__title">{t('mentions.section.users')}</p>
          {lists.users.map((member, index) => (
            <UserRow
              key={member.userId}
              member={member}
              color={memberColor(member, serverRoles)}
              onPointerDown={press({ id: member.userId, type: 'user', label: memberLabel(member) })}
              {...optionProps(index)}
            />
          ))}
        </div>
      ) : null}
      {lists.roles.length > 0 ? (
        <div role="group" aria-label={t('mentions.section.roles')}>
          <p className="mention-suggestions__title">{t('mentions.section.roles')}</p>
          {lists.roles.map((role, index) => (
            <div
              key={role.id}
              onPointerDown={press({ id: role.id, type: 'role', label: role.name })}
              {...optionProps(lists.users.length + index)}
            >
              <span
                className="mention-suggestions__role-mark"
                style={{ color: role.colorHex ?? undefined }}
                aria-hidden="true"
              >
                @
              </span>
              <span
                className="mention-suggestions__label"
                style={{ color: role.colorHex ?? undefined }}
              >
                {role.name}
              </span>
              <span className="mention-suggestions__secondary">{t('mentions.roleTypeLabel')}</span>
            </div>
          ))}
        </div>
      ) : null}
    </div>
  );
}

interface UserRowProps {
  member: ServerMember;
  color: string | null;
  onPointerDown: (event: PointerEvent) => void;
  id: string;
  role: 'option';
  'aria-selected': boolean;
  className: string;
}

function UserRow({ member, color, ...row }: UserRowProps) {
  const label = memberLabel(member);
  return (
    <div {...row}>
      <Avatar
        id={member.userId}
        name={label}
        imageUrl={member.avatarUrl}
        size="xs"
        presence={member.status}
      />
      <span className="mention-suggestions__label" style={{ color: color ?? undefined }}>
        {label}
      </span>
      <span className="mention-suggestions__secondary">@{member.username}</span>
    </div>
  );
}
