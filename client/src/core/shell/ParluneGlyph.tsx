export interface ParluneGlyphProps {
  className?: string;
  title?: string;
}

/** The product mark, drawn in the current text colour from the shared icon sprite. */
export function ParluneGlyph({ className, title }: ParluneGlyphProps) {
  return (
    <svg
      className={className}
      viewBox="0 0 256 256"
      role={title ? 'img' : undefined}
      aria-hidden={title ? undefined : true}
      aria-label={title}
    >
      <use href="/icons.svg#parlune-glyph" />
    </svg>
  );
}
