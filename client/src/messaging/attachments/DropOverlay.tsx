/* eslint-disable @typescript-eslint/no-meaningless-void-operator -- placeholder until the attachments land */
/** Shown over the channel panel while files are dragged onto it. */
export function DropOverlay({ visible }: { visible: boolean }) {
  void visible;
  return null;
}
