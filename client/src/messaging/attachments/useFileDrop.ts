import { useMemo, useRef, useState } from 'react';
import type { DragEvent, DragEventHandler } from 'react';

export interface FileDrop {
  /** True while files are dragged over the area. */
  dragging: boolean;
  handlers: {
    onDragEnter: DragEventHandler;
    onDragLeave: DragEventHandler;
    onDragOver: DragEventHandler;
    onDrop: DragEventHandler;
  };
}

function carriesFiles(event: DragEvent): boolean {
  return Array.from(event.dataTransfer.types).includes('Files');
}

/** Drag-and-drop of files onto an area; only drags that carry files count. */
export function useFileDrop(onFiles: (files: File[]) => void, enabled: boolean): FileDrop {
  // Enter and leave fire for every child the pointer crosses; the area is left when they balance.
  // They are counted even while disabled, so enabling mid-drag starts from the right count.
  const depth = useRef(0);
  const [dragging, setDragging] = useState(false);

  const handlers = useMemo<FileDrop['handlers']>(
    () => ({
      onDragEnter: (event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        depth.current += 1;
        setDragging(true);
      },
      onDragLeave: (event) => {
        if (!carriesFiles(event) || depth.current === 0) return;
        depth.current -= 1;
        if (depth.current === 0) setDragging(false);
      },
      onDragOver: (event) => {
        if (!enabled || !carriesFiles(event)) return;
        // Without this the browser refuses the drop.
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
      },
      onDrop: (event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        depth.current = 0;
        setDragging(false);
        const files = Array.from(event.dataTransfer.files);
        if (enabled && files.length > 0) onFiles(files);
      },
    }),
    [enabled, onFiles],
  );

  return { dragging: enabled && dragging, handlers };
}
