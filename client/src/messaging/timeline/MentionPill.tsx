import type { CSSProperties } from 'react';
import type { AnchorRect } from '../../core/stores/profilePopoutStore';

export interface MentionPillProps {
  /** Without the "@". */
  label: string;
  /** A role colour; without one the pill keeps the accent. */
  color: string | null;
  /** Given when the pill opens something (a member popout); it then is a button. */
  onOpen?: (anchorRect: AnchorRect) => void;
}

/** "@" + a label, tinted in its role's colour. */
export function MentionPill({ label, color, onOpen }: MentionPillProps) {
  const style = color ? ({ '--mention-color': color } as CSSProperties) : undefined;
  const text = `@${label}`;
  if (!onOpen)
    return (
      <span className="mention-pill" style={style}>
        {text}
      </span>
    );
  return (
    <button
      type="button"
      className="mention-pill mention-pill--interactive"
      style={style}
      onClick={(event) => {
        onOpen(event.currentTarget.getBoundingClientRect());
      }}
    >
      {text}
    </button>
  );
}
