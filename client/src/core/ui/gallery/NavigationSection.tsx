import { useState } from 'react';
import { AppWindow, Hash, Mic, Shield, User, Volume2 } from 'lucide-react';
import { useTranslation } from '../../i18n';
import { Counter } from '../Counter';
import { ListRow } from '../ListRow';
import { Tabs } from '../Tabs';
import { GalleryRow, GallerySection } from './GallerySection';

type Section = 'profile' | 'audio' | 'security' | 'app';
type Filter = 'online' | 'all' | 'pending';

const CHANNELS = [
  { id: 'general', name: 'general', unread: 0 },
  { id: 'design', name: 'design-reviews-and-a-long-channel-name', unread: 3 },
  { id: 'announcements', name: 'announcements', unread: 128 },
];

export function NavigationSection() {
  const { t } = useTranslation();
  const [section, setSection] = useState<Section>('audio');
  const [filter, setFilter] = useState<Filter>('online');
  const [channel, setChannel] = useState('general');
  return (
    <GallerySection id="navigation" title="Tabs and list rows">
      <GalleryRow label="horizontal">
        <Tabs<Filter>
          label="Friends"
          value={filter}
          onValueChange={setFilter}
          items={[
            { value: 'online', label: 'Online' },
            { value: 'all', label: 'All' },
            { value: 'pending', label: 'Pending', trailing: <Counter count={2} /> },
          ]}
        />
      </GalleryRow>
      <GalleryRow label="vertical">
        <Tabs<Section>
          label={t('settings.title')}
          orientation="vertical"
          value={section}
          onValueChange={setSection}
          items={[
            { value: 'profile', label: t('settings.nav.profile'), icon: <User /> },
            { value: 'audio', label: t('settings.nav.audio'), icon: <Volume2 /> },
            { value: 'security', label: t('settings.nav.security'), icon: <Shield /> },
            { value: 'app', label: t('settings.nav.app'), icon: <AppWindow /> },
          ]}
        >
          <p className="gallery__label">The selected section&apos;s panel: {section}</p>
        </Tabs>
      </GalleryRow>
      <GalleryRow label="list rows">
        <div className="gallery__panel">
          {CHANNELS.map((entry) => (
            <ListRow
              key={entry.id}
              label={entry.name}
              leading={<Hash />}
              selected={channel === entry.id}
              trailing={<Counter count={entry.unread} />}
              onClick={() => setChannel(entry.id)}
            />
          ))}
          <ListRow label="Lounge" description="3 people talking" leading={<Mic />} dimmed />
        </div>
      </GalleryRow>
    </GallerySection>
  );
}
