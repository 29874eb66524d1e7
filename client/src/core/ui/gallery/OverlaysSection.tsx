import { useRef, useState } from 'react';
import { Bell, Circle, LogOut, Moon, MinusCircle, Settings, Trash2 } from 'lucide-react';
import { useTranslation } from '../../i18n';
import type { Presence } from '../../records/presence';
import { Button } from '../Button';
import { ContextMenu } from '../ContextMenu';
import { Dialog } from '../Dialog';
import { Menu } from '../Menu';
import type { MenuEntry } from '../menuEntries';
import { Popover } from '../Popover';
import { TextField } from '../TextField';
import { Tooltip } from '../Tooltip';
import { GalleryRow, GallerySection } from './GallerySection';

const PRESENCE_ICONS: Record<Presence, typeof Circle> = {
  online: Circle,
  idle: Moon,
  dnd: MinusCircle,
  offline: Circle,
};

export function OverlaysSection() {
  const { t } = useTranslation();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [typed, setTyped] = useState('');
  const [menuOpen, setMenuOpen] = useState(false);
  const [presence, setPresence] = useState<Presence>('online');
  const [popoverOpen, setPopoverOpen] = useState(false);
  const [contextAt, setContextAt] = useState<{ x: number; y: number } | null>(null);
  const menuAnchor = useRef<HTMLButtonElement>(null);
  const popoverAnchor = useRef<HTMLButtonElement>(null);

  const presenceEntries: MenuEntry[] = (['online', 'idle', 'dnd', 'offline'] as const).map(
    (value) => {
      const Icon = PRESENCE_ICONS[value];
      return {
        id: value,
        label: t(`presence.${value}`),
        icon: <Icon />,
        checked: presence === value,
        onSelect: () => setPresence(value),
      };
    },
  );
  const serverEntries: MenuEntry[] = [
    {
      id: 'settings',
      label: t('serverSidebar.menu.settings'),
      icon: <Settings />,
      onSelect: () => undefined,
    },
    {
      id: 'notify',
      label: 'Notification settings',
      icon: <Bell />,
      hint: 'Ctrl+N',
      onSelect: () => undefined,
    },
    { id: 'gap', kind: 'separator' },
    {
      id: 'leave',
      label: t('serverSidebar.menu.leave'),
      icon: <LogOut />,
      disabled: true,
      onSelect: () => undefined,
    },
    {
      id: 'delete',
      label: t('serverSidebar.menu.delete'),
      icon: <Trash2 />,
      danger: true,
      onSelect: () => setDialogOpen(true),
    },
  ];

  return (
    <GallerySection id="overlays" title="Dialog, menus, popover, tooltip">
      <GalleryRow label="dialog">
        <Button
          variant="danger"
          icon={<Trash2 />}
          onClick={() => setDialogOpen(true)}
          data-testid="gallery-open-dialog"
        >
          {t('serverManage.action.delete')}
        </Button>
      </GalleryRow>
      <GalleryRow label="menu">
        <Button
          ref={menuAnchor}
          onClick={() => setMenuOpen(true)}
          data-testid="gallery-open-menu"
          aria-haspopup="menu"
          aria-expanded={menuOpen}
        >
          {t(`presence.${presence}`)}
        </Button>
        <Menu
          open={menuOpen}
          onClose={() => setMenuOpen(false)}
          anchor={menuAnchor}
          entries={presenceEntries}
          label="Presence"
        />
      </GalleryRow>
      <GalleryRow label="context menu">
        <Button
          variant="ghost"
          data-testid="gallery-open-context"
          onContextMenu={(event) => {
            event.preventDefault();
            setContextAt({ x: event.clientX, y: event.clientY });
          }}
        >
          Right-click me
        </Button>
        <ContextMenu
          position={contextAt}
          onClose={() => setContextAt(null)}
          entries={serverEntries}
          label="Server"
        />
      </GalleryRow>
      <GalleryRow label="popover">
        <Button
          ref={popoverAnchor}
          onClick={() => setPopoverOpen(!popoverOpen)}
          data-testid="gallery-open-popover"
        >
          Profile card
        </Button>
        <Popover
          open={popoverOpen}
          onClose={() => setPopoverOpen(false)}
          anchor={popoverAnchor}
          label="Profile"
          placement="right"
        >
          <p style={{ margin: 0 }}>Ayla Demir · @ayla</p>
          <p style={{ margin: 0, color: 'var(--ink-3)' }}>Closes on Escape or a press outside.</p>
        </Popover>
      </GalleryRow>
      <GalleryRow label="tooltip">
        <Tooltip content="Ping • 42 ms">
          <Button variant="ghost" data-testid="gallery-tooltip">
            Hover or focus
          </Button>
        </Tooltip>
      </GalleryRow>
      <Dialog
        open={dialogOpen}
        onClose={() => setDialogOpen(false)}
        kicker={t('serverManage.kicker')}
        title={t('serverManage.title.delete')}
        description={t('serverManage.body.delete')}
        footer={
          <>
            <Button variant="ghost" onClick={() => setDialogOpen(false)}>
              {t('common.cancel')}
            </Button>
            <Button variant="danger" disabled={typed.trim() !== 'Night Shift'}>
              {t('serverManage.action.delete')}
            </Button>
          </>
        }
      >
        <p style={{ margin: 0, color: 'var(--ink-2)' }}>{t('serverManage.detail.delete')}</p>
        <TextField
          label={t('serverManage.confirmLabel')}
          value={typed}
          onValueChange={setTyped}
          hint={t('serverManage.confirmHint', { name: 'Night Shift' })}
        />
      </Dialog>
    </GallerySection>
  );
}
