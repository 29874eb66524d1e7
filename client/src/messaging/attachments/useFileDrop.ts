/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until the attachments land */
import type { DragEventHandler } from 'react';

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

/** Drag-and-drop of files onto an area; only drags that carry files count. */
export function useFileDrop(onFiles: (files: File[]) => void, enabled: boolean): FileDrop {
  void onFiles;
  void enabled;
  const ignore: DragEventHandler = () => undefined;
  return {
    dragging: false,
    handlers: { onDragEnter: ignore, onDragLeave: ignore, onDragOver: ignore, onDrop: ignore },
  };
}
