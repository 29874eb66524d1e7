import type { CSSProperties } from 'react';
import './Skeleton.css';

export interface SkeletonProps {
  /** `line` for text, `circle` for avatars, `block` for images and cards. */
  variant?: 'line' | 'circle' | 'block';
  width?: number | string;
  height?: number | string;
  className?: string;
}

/** A quiet placeholder in the shape of what is loading. */
export function Skeleton({ variant = 'line', width, height, className }: SkeletonProps) {
  const style: CSSProperties = { width, height };
  return (
    <span
      className={['skeleton', `skeleton--${variant}`, className].filter(Boolean).join(' ')}
      style={style}
      aria-hidden="true"
    />
  );
}
