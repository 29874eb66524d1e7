import { useCallback, useEffect, useRef, useState } from 'react';
import type { PointerEvent as ReactPointerEvent } from 'react';
import { dragAt, moveMember, passedThreshold, voiceChannelAt } from './memberDrag';
import type { MemberDrag, MemberPress } from './memberDrag';

export interface MemberDragControls {
  /** The drag in progress, for the preview and the drop target. */
  drag: MemberDrag | null;
  /** A press on a member row that may become a drag. */
  press: (event: ReactPointerEvent, member: Omit<MemberPress, 'startX' | 'startY'>) => void;
  /** True once for the click that ends a drag, which must not act as a click. */
  consumeClick: () => boolean;
}

/** One member drag at a time in the server's sidebar, and none while a move is being sent. */
export function useMemberDrag(serverId: string): MemberDragControls {
  const [drag, setDrag] = useState<MemberDrag | null>(null);
  const pressed = useRef<MemberPress | null>(null);
  const dragging = useRef<MemberDrag | null>(null);
  const moving = useRef(false);
  const endedDrag = useRef(false);

  useEffect(() => {
    const show = (next: MemberDrag | null) => {
      dragging.current = next;
      setDrag(next);
    };
    const cancel = () => {
      pressed.current = null;
      if (dragging.current) show(null);
    };
    const onMove = (event: PointerEvent) => {
      const press = pressed.current;
      if (!press) return;
      if ((event.buttons & 1) === 0) {
        cancel();
        return;
      }
      if (!dragging.current && !passedThreshold(press, event.clientX, event.clientY)) return;
      show(
        dragAt(press, event.clientX, event.clientY, voiceChannelAt(event.clientX, event.clientY)),
      );
    };
    const onUp = () => {
      const finished = dragging.current;
      pressed.current = null;
      if (!finished) return;
      endedDrag.current = true;
      show(null);
      if (finished.targetChannelId === null) return;
      moving.current = true;
      void moveMember(serverId, finished).finally(() => {
        moving.current = false;
      });
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') cancel();
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', cancel);
    window.addEventListener('blur', cancel);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      window.removeEventListener('pointercancel', cancel);
      window.removeEventListener('blur', cancel);
      window.removeEventListener('keydown', onKey);
    };
  }, [serverId]);

  const press = useCallback<MemberDragControls['press']>((event, member) => {
    endedDrag.current = false;
    if (event.button !== 0 || moving.current || dragging.current) return;
    pressed.current = { ...member, startX: event.clientX, startY: event.clientY };
  }, []);

  const consumeClick = useCallback(() => {
    const ended = endedDrag.current;
    endedDrag.current = false;
    return ended;
  }, []);

  return { drag, press, consumeClick };
}
