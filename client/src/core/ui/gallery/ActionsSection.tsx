import { useState } from 'react';
import { Headphones, LogOut, Mic, MicOff, Plus, Settings, ScreenShare, Trash2 } from 'lucide-react';
import { Button } from '../Button';
import type { ButtonVariant } from '../Button';
import { IconButton } from '../IconButton';
import { GalleryRow, GallerySection } from './GallerySection';

const VARIANTS: ButtonVariant[] = ['primary', 'secondary', 'ghost', 'danger'];

export function ActionsSection() {
  const [muted, setMuted] = useState(true);
  return (
    <GallerySection id="actions" title="Buttons">
      {VARIANTS.map((variant) => (
        <GalleryRow key={variant} label={variant}>
          <Button variant={variant} icon={variant === 'danger' ? <Trash2 /> : <Plus />}>
            {variant === 'danger' ? 'Delete server' : 'Add server'}
          </Button>
          <Button variant={variant}>Medium</Button>
          <Button variant={variant} size="sm">
            Small
          </Button>
          <Button variant={variant} busy>
            Processing...
          </Button>
          <Button variant={variant} disabled>
            Disabled
          </Button>
        </GalleryRow>
      ))}
      <GalleryRow label="icon buttons">
        <IconButton
          label={muted ? 'Unmute microphone' : 'Mute microphone'}
          icon={muted ? <MicOff /> : <Mic />}
          pressed={muted}
          variant={muted ? 'danger' : 'ghost'}
          onClick={() => setMuted(!muted)}
        />
        <IconButton label="Deafen" icon={<Headphones />} />
        <IconButton label="Settings" icon={<Settings />} variant="secondary" />
        <IconButton label="Start screen share" icon={<ScreenShare />} variant="primary" />
        <IconButton
          label="Screen share"
          tooltip="You may not stream in this channel"
          icon={<ScreenShare />}
          disabled
          data-testid="gallery-disabled-share"
        />
        <IconButton label="Sign out" icon={<LogOut />} size="sm" variant="danger" />
      </GalleryRow>
    </GallerySection>
  );
}
