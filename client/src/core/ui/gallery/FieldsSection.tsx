import { useState } from 'react';
import { Checkbox } from '../Checkbox';
import { Select } from '../Select';
import { Slider } from '../Slider';
import { Switch } from '../Switch';
import { TextArea } from '../TextArea';
import { TextField } from '../TextField';
import { GallerySection } from './GallerySection';

type Quality = 'auto' | 'high' | 'low';

export function FieldsSection() {
  const [name, setName] = useState('Night Shift');
  const [typed, setTyped] = useState('night shift');
  const [about, setAbout] = useState('Calm instruments under water.');
  const [quality, setQuality] = useState<Quality>('auto');
  const [autostart, setAutostart] = useState(true);
  const [sounds, setSounds] = useState(false);
  const [mentions, setMentions] = useState(true);
  const [volume, setVolume] = useState(80);
  return (
    <GallerySection id="fields" title="Fields">
      <div className="gallery__grid">
        <TextField
          label="Server name"
          value={name}
          onValueChange={setName}
          hint="Shown in the dock."
        />
        <TextField
          label="Confirmation text"
          value={typed}
          onValueChange={setTyped}
          error="Type Night Shift exactly to continue."
        />
        <TextField label="Disabled" value="read only" onValueChange={() => undefined} disabled />
        <Select<Quality>
          label="Stream quality"
          value={quality}
          onValueChange={setQuality}
          options={[
            { value: 'auto', label: 'Automatic' },
            { value: 'high', label: '1080p · 60 fps' },
            { value: 'low', label: '720p · 30 fps' },
          ]}
        />
        <TextArea label="About me" value={about} onValueChange={setAbout} rows={3} />
        <Slider
          label="Input volume"
          value={volume}
          onValueChange={setVolume}
          max={200}
          formatValue={(value) => `${value}%`}
        />
        <div className="gallery__stack">
          <Switch
            label="Launch on system startup"
            checked={autostart}
            onCheckedChange={setAutostart}
          />
          <Switch label="Join sounds" checked={sounds} onCheckedChange={setSounds} />
          <Switch label="Unavailable" checked={false} onCheckedChange={() => undefined} disabled />
        </div>
        <div className="gallery__stack">
          <Checkbox
            label="Mentions"
            description="Notify me when someone mentions me."
            checked={mentions}
            onCheckedChange={setMentions}
          />
          <Checkbox
            label="Some roles"
            checked={false}
            indeterminate
            onCheckedChange={() => undefined}
          />
          <Checkbox label="Off" checked={false} onCheckedChange={() => undefined} />
        </div>
      </div>
    </GallerySection>
  );
}
