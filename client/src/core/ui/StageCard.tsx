import type { HTMLAttributes, ReactNode } from 'react';
import { ParluneGlyph } from '../shell/ParluneGlyph';
import './StageCard.css';

export interface StageCardProps extends HTMLAttributes<HTMLDivElement> {
  /** Set while the card reports work in progress. */
  busy?: boolean;
  /** Narrower cards for shorter texts. */
  width?: number;
  children: ReactNode;
}

/** A glass card with the product mark, centred on the whole stage: start-up and loading screens. */
export function StageCard({ busy, width = 440, className, children, ...rest }: StageCardProps) {
  return (
    <div {...rest} className={['stage-card', className].filter(Boolean).join(' ')}>
      <section className="stage-card__card" aria-busy={busy} style={{ maxWidth: width }}>
        <ParluneGlyph className="stage-card__mark" />
        {children}
      </section>
    </div>
  );
}
