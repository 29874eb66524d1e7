import { PRESENCES } from '../../records/presence';
import { Avatar } from '../Avatar';
import type { AvatarSize } from '../Avatar';
import { Badge } from '../Badge';
import { Counter } from '../Counter';
import { GalleryRow, GallerySection } from './GallerySection';

const SIZES: AvatarSize[] = ['xs', 'sm', 'md', 'lg', 'xl'];
const PEOPLE = ['Ayla Demir', 'Mehmet Kaya', 'ilker Işık', 'Deniz', 'Sam Okafor', 'Zeynep Su'];

export function IdentitySection() {
  return (
    <GallerySection id="identity" title="Avatars, presence, badges, counters">
      <GalleryRow label="presence">
        {PRESENCES.map((presence, index) => (
          <Avatar
            key={presence}
            id={`user-${index}`}
            name={PEOPLE[index] ?? 'User'}
            presence={presence}
            size="lg"
          />
        ))}
      </GalleryRow>
      <GalleryRow label="sizes">
        {SIZES.map((size, index) => (
          <Avatar
            key={size}
            id={`size-${index}`}
            name={PEOPLE[index] ?? 'User'}
            size={size}
            presence="online"
          />
        ))}
      </GalleryRow>
      <GalleryRow label="servers">
        {['Night Shift', 'Deep Water Club', 'Reef', 'Parlune Team', 'Tide Pool'].map((name) => (
          <Avatar key={name} id={name} name={name} shape="rounded" size="lg" />
        ))}
      </GalleryRow>
      <GalleryRow label="badges">
        <Badge tone="tide">Connected</Badge>
        <Badge tone="ok">Ready</Badge>
        <Badge tone="warn">Slow</Badge>
        <Badge tone="danger">Offline</Badge>
        <Badge>Muted</Badge>
      </GalleryRow>
      <GalleryRow label="counters">
        <Counter count={1} />
        <Counter count={12} />
        <Counter count={99} />
        <Counter count={100} />
        <Counter count={7} tone="tide" />
        <Counter count={250} tone="muted" />
      </GalleryRow>
    </GallerySection>
  );
}
