import type { ReactNode } from 'react';
import type { Presence } from '../../core/records';
import { Avatar } from '../../core/ui';
import './PersonRow.css';

export interface PersonRowProps {
  person: { userId: string; username: string; displayName: string; avatarUrl: string | null };
  /** The dot on the avatar; none where presence is unknown (blocked users). */
  presence?: Presence;
  /** A quieter third line: presence, a date. */
  meta?: ReactNode;
  /** Buttons or a chip, under the name so that longer labels fit the narrow column. */
  actions?: ReactNode;
  'data-testid'?: string;
}

/** A person in a list: picture or initial, display name, "@" user name, then what one can do. */
export function PersonRow({ person, presence, meta, actions, ...rest }: PersonRowProps) {
  return (
    <li className="person-row" data-testid={rest['data-testid']} data-user-id={person.userId}>
      <Avatar
        id={person.userId}
        name={person.displayName}
        imageUrl={person.avatarUrl}
        size="sm"
        presence={presence}
      />
      <div className="person-row__text">
        <span className="person-row__name" title={person.displayName}>
          {person.displayName}
        </span>
        <span className="person-row__handle" title={`@${person.username}`}>
          @{person.username}
        </span>
        {meta ? <span className="person-row__meta">{meta}</span> : null}
      </div>
      {actions ? <div className="person-row__actions">{actions}</div> : null}
    </li>
  );
}
