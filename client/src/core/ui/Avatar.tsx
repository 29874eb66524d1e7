import { useState } from 'react';
import type { CSSProperties } from 'react';
import { useTranslation } from '../i18n';
import type { Presence } from '../records/presence';
import { gradientFor, initialsOf } from './identity';
import { PresenceIndicator } from './PresenceIndicator';
import './Avatar.css';

export type AvatarSize = 'xs' | 'sm' | 'md' | 'lg' | 'xl';

export interface AvatarProps {
  /** Picks the gradient behind the initials: the same id always looks the same. */
  id: string;
  name: string;
  imageUrl?: string | null;
  size?: AvatarSize;
  presence?: Presence;
  /** Servers are rounded squares, people are circles. */
  shape?: 'circle' | 'rounded';
  maxInitials?: number;
  /** Fixed letters in place of the name's initials, for example "GR" for a group. */
  initials?: string;
  className?: string;
}

/** A picture, or the initials on a gradient when there is none or it fails to load. */
export function Avatar({
  id,
  name,
  imageUrl,
  size = 'md',
  presence,
  shape = 'circle',
  maxInitials = 2,
  initials,
  className,
}: AvatarProps) {
  const { t } = useTranslation();
  const [failedUrl, setFailedUrl] = useState<string | null>(null);
  const showImage = Boolean(imageUrl) && failedUrl !== imageUrl;
  const label = presence ? `${name} (${t(`presence.${presence}`)})` : name;
  const faceStyle: CSSProperties | undefined = showImage
    ? undefined
    : { backgroundImage: gradientFor(id) };
  const classes = ['avatar', `avatar--${size}`, `avatar--${shape}`, className]
    .filter(Boolean)
    .join(' ');
  return (
    <span className={classes} role="img" aria-label={label}>
      <span className="avatar__face" style={faceStyle} aria-hidden="true">
        {showImage && imageUrl ? (
          <img
            className="avatar__image"
            src={imageUrl}
            alt=""
            draggable={false}
            onError={() => {
              setFailedUrl(imageUrl);
            }}
          />
        ) : (
          <span className="avatar__initials">{initials ?? initialsOf(name, maxInitials)}</span>
        )}
      </span>
      {presence ? <PresenceIndicator presence={presence} className="avatar__presence" /> : null}
    </span>
  );
}
