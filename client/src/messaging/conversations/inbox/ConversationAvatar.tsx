import { Avatar } from '../../../core/ui';
import type { AvatarSize } from '../../../core/ui';

/** Groups read "GR". */
const GROUP_INITIALS = 'GR';

export interface ConversationAvatarProps {
  /** The conversation's id, or the person's for a draft: picks the gradient. */
  id: string;
  title: string;
  isGroup: boolean;
  /** The other person's picture; groups never show one. */
  imageUrl?: string | null;
  size?: AvatarSize;
}

/** "GR" for a group, else the person's picture, else the title's first letter. */
export function ConversationAvatar({
  id,
  title,
  isGroup,
  imageUrl = null,
  size = 'md',
}: ConversationAvatarProps) {
  return (
    <Avatar
      id={id}
      name={title}
      imageUrl={isGroup ? null : imageUrl}
      initials={isGroup ? GROUP_INITIALS : undefined}
      maxInitials={1}
      size={size}
    />
  );
}
