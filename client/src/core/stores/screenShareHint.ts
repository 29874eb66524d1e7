import type {
  ScreenShareContentHint,
  ScreenShareFrameRate,
  ScreenShareResolution,
} from '../records';

/** Fast motion wants frames; a sharp picture wants detail; small text wants legibility. */
export function screenShareContentHint(
  resolution: ScreenShareResolution,
  frameRate: ScreenShareFrameRate,
): ScreenShareContentHint {
  if (frameRate >= 60) return 'motion';
  return resolution === '1080p' ? 'detail' : 'text';
}
