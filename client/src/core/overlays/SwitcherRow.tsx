import { useEffect, useRef } from 'react';
import { Hash, MessageCircle, Server, Volume2 } from 'lucide-react';
import { useTranslation } from '../i18n';
import type { TranslationKey } from '../i18n';
import type { SwitcherEntry } from './quickSwitcherEntries';

const KIND_LABEL: Record<SwitcherEntry['kind'], TranslationKey> = {
  server: 'quickSwitcher.kind.server',
  channel: 'quickSwitcher.kind.channel',
  conversation: 'quickSwitcher.kind.conversation',
};

export interface SwitcherRowProps {
  id: string;
  entry: SwitcherEntry;
  highlighted: boolean;
  /** What is on screen now. */
  current: boolean;
  onHover: () => void;
  onOpen: () => void;
}

function RowIcon({ entry }: { entry: SwitcherEntry }) {
  const props = { size: 16, strokeWidth: 1.75, 'aria-hidden': true } as const;
  if (entry.kind === 'server') return <Server {...props} />;
  if (entry.kind === 'conversation') return <MessageCircle {...props} />;
  return entry.channelType === 'voice' ? <Volume2 {...props} /> : <Hash {...props} />;
}

export function SwitcherRow({
  id,
  entry,
  highlighted,
  current,
  onHover,
  onOpen,
}: SwitcherRowProps) {
  const { t } = useTranslation();
  const ref = useRef<HTMLLIElement>(null);

  useEffect(() => {
    if (highlighted) ref.current?.scrollIntoView({ block: 'nearest' });
  }, [highlighted]);

  return (
    <li
      ref={ref}
      id={id}
      role="option"
      aria-selected={highlighted}
      aria-current={current || undefined}
      className={`switcher-row${highlighted ? ' switcher-row--highlighted' : ''}`}
      onMouseMove={highlighted ? undefined : onHover}
      // Keeps the focus in the search field.
      onMouseDown={(event) => event.preventDefault()}
      onClick={onOpen}
      data-testid="quick-switcher-row"
    >
      <span className="switcher-row__icon">
        <RowIcon entry={entry} />
      </span>
      <span className="switcher-row__text">
        <span className="switcher-row__name" title={entry.name}>
          {entry.name}
        </span>
        {entry.detail ? <span className="switcher-row__detail">{entry.detail}</span> : null}
      </span>
      <span className="switcher-row__kind">{t(KIND_LABEL[entry.kind])}</span>
    </li>
  );
}
