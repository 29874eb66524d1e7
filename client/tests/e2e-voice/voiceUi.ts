// The voice views as a user meets them: the channel sidebar's voice rows, the voice stage and the
// voice controls of the user panel (whose labels are the same Turkish words in every language).
import { expect } from '@playwright/test';
import type { Locator, Page } from '@playwright/test';

export const PANEL = {
  mute: 'Mikrofonu kapat',
  unmute: 'Mikrofonu aç',
  leave: 'Ses kanalından ayrıl',
} as const;

export const voiceChannelRow = (page: Page, channel: string): Locator =>
  page
    .locator('[data-testid="channel-row"][data-channel-type="voice"]')
    .filter({ hasText: channel });

/** The small rows under a voice channel of the sidebar, one per person in it. */
export const sidebarVoiceRows = (page: Page, channel: string): Locator =>
  page.locator(
    `[data-testid="voice-channel"][data-channel-name="${channel}"] [data-testid="voice-member-row"]`,
  );

export const stage = (page: Page): Locator => page.getByTestId('voice-stage');

/** Someone's card on the voice stage. */
export const stageCard = (page: Page, name: string): Locator =>
  stage(page).getByTestId('voice-card').filter({ hasText: name });

/** Media connections take a while inside the namespace; the views then follow at once. */
const MEDIA_TIMEOUT = 30_000;

export async function expectInVoice(page: Page): Promise<void> {
  await expect(page.getByRole('button', { name: PANEL.leave })).toBeVisible({
    timeout: MEDIA_TIMEOUT,
  });
  await expect(stage(page).getByText('Connected', { exact: true })).toBeVisible();
}

export async function expectOutOfVoice(page: Page, timeout = MEDIA_TIMEOUT): Promise<void> {
  await expect(page.getByRole('button', { name: PANEL.leave })).toBeHidden({ timeout });
}

/** Selects the voice channel in the sidebar, which joins it, and waits for the connection. */
export async function joinVoiceChannel(page: Page, channel: string): Promise<void> {
  await voiceChannelRow(page, channel).click();
  await expectInVoice(page);
}
