import type { ReactNode } from 'react';
import { VoiceControls } from '../../voice/controls/VoiceControls';

/** The right-hand column of either workspace, with the voice line at its foot while in voice. */
export function SidebarColumn({ testId, children }: { testId: string; children: ReactNode }) {
  return (
    <aside className="workspace__column workspace__column--sidebar" data-testid={testId}>
      <div className="workspace__sidebar-body">{children}</div>
      <VoiceControls />
    </aside>
  );
}
