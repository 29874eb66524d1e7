import type { ReactNode } from 'react';

export function GallerySection({
  id,
  title,
  children,
}: {
  id: string;
  title: string;
  children: ReactNode;
}) {
  return (
    <section className="gallery__section" id={id} data-testid={`gallery-${id}`}>
      <h2 className="gallery__heading">{title}</h2>
      <div className="gallery__body">{children}</div>
    </section>
  );
}

export function GalleryRow({ label, children }: { label?: string; children: ReactNode }) {
  return (
    <div className="gallery__row">
      {label ? <span className="gallery__label">{label}</span> : null}
      <div className="gallery__items">{children}</div>
    </div>
  );
}
