import { useId } from 'react';
import type { ReactNode } from 'react';

export interface PanelSectionProps {
  kicker: string;
  title: string;
  children?: ReactNode;
  'data-testid'?: string;
}

/** One block of the friends panel: what kind of thing, its title, then its content. */
export function PanelSection({ kicker, title, children, ...rest }: PanelSectionProps) {
  const titleId = useId();
  return (
    <section
      className="friends-panel__section"
      aria-labelledby={titleId}
      data-testid={rest['data-testid']}
    >
      <p className="kicker">{kicker}</p>
      <h3 className="friends-panel__section-title" id={titleId}>
        {title}
      </h3>
      {children}
    </section>
  );
}
