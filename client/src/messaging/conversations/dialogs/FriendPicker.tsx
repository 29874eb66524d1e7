import { useId } from 'react';
import { useTranslation } from '../../../core/i18n';
import type { Contact } from '../../../core/records';
import { Avatar, Checkbox } from '../../../core/ui';

export interface FriendPickerProps {
  friends: readonly Contact[];
  picked: ReadonlySet<string>;
  onToggle: (userId: string, picked: boolean) => void;
  disabled: boolean;
}

/** A check list of friends, each with the servers shared with them. */
export function FriendPicker({ friends, picked, onToggle, disabled }: FriendPickerProps) {
  const { t } = useTranslation();
  const baseId = useId();
  if (friends.length === 0)
    return <p className="friend-picker__empty">{t('social.groupPicker.empty')}</p>;
  return (
    <ul className="friend-picker" data-testid="friend-picker">
      {friends.map((friend) => {
        const checkboxId = `${baseId}-${friend.userId}`;
        const details = `@${friend.username} · ${friend.sharedServerLabel}`;
        return (
          <li
            key={friend.userId}
            className="friend-picker__row"
            title={`${friend.displayName} ${details}`}
          >
            {/* The picture toggles the friend as well. */}
            <label htmlFor={checkboxId} className="friend-picker__avatar">
              <Avatar
                id={friend.userId}
                name={friend.displayName}
                imageUrl={friend.avatarUrl}
                maxInitials={1}
                size="sm"
              />
            </label>
            <Checkbox
              id={checkboxId}
              className="friend-picker__check"
              label={friend.displayName}
              description={details}
              checked={picked.has(friend.userId)}
              disabled={disabled}
              onCheckedChange={(checked) => {
                onToggle(friend.userId, checked);
              }}
            />
          </li>
        );
      })}
    </ul>
  );
}
