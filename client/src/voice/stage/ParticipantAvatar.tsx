import { useState } from 'react';
import { initialsOf } from '../../core/ui';
import { avatarColour } from '../participantState';

export interface ParticipantAvatarProps {
  userId: string;
  name: string;
  imageUrl: string | null;
  speaking: boolean;
}

/** The picture, or the first letter of the name on the user's own colour. */
export function ParticipantAvatar({ userId, name, imageUrl, speaking }: ParticipantAvatarProps) {
  const [failedUrl, setFailedUrl] = useState<string | null>(null);
  return (
    <span
      className="participant-avatar"
      data-speaking={speaking || undefined}
      style={{ backgroundColor: avatarColour(userId) }}
      aria-hidden="true"
    >
      {imageUrl && failedUrl !== imageUrl ? (
        <img
          className="participant-avatar__image"
          src={imageUrl}
          alt=""
          draggable={false}
          onError={() => {
            setFailedUrl(imageUrl);
          }}
        />
      ) : (
        initialsOf(name, 1)
      )}
    </span>
  );
}
