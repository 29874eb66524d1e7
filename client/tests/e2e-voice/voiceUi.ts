// The voice views as a user meets them: the channel sidebar's voice rows, the voice stage and the
// voice controls of the user panel, located by the test ids the views carry.
import { expect } from '@playwright/test';
import type { Locator, Page } from '@playwright/test';

export const voiceChannelRow = (page: Page, channel: string): Locator =>
  page
    .locator('[data-testid="channel-row"][data-channel-type="voice"]')
    .filter({ hasText: channel });

/** The small rows under a voice channel of the sidebar, one per person in it. */
export const sidebarVoiceRows = (page: Page, channel: string): Locator =>
  page
    .locator('[data-voice-channel-id]')
    .filter({ has: voiceChannelRow(page, channel) })
    .getByTestId('voice-row');

export const stage = (page: Page): Locator => page.getByTestId('voice-stage');

/** Someone's card on the voice stage. */
export const stageCard = (page: Page, name: string): Locator =>
  stage(page).getByTestId('voice-participant-card').filter({ hasText: name });

/** The state line of someone's card ("Speaking", "Mic off", ...). */
export const stageState = (page: Page, name: string): Locator =>
  stageCard(page, name).getByTestId('voice-participant-state');

export const panelButton = (page: Page, control: 'mute' | 'deafen' | 'leave'): Locator =>
  page.getByTestId(`voice-${control}`);

/** Media connections take a while inside the namespace; the views then follow at once. */
const MEDIA_TIMEOUT = 30_000;

export async function expectInVoice(page: Page): Promise<void> {
  await expect(stage(page).getByTestId('voice-stage-chip')).toHaveText('Connected', {
    timeout: MEDIA_TIMEOUT,
  });
  await expect(panelButton(page, 'leave')).toBeVisible();
}

export async function expectOutOfVoice(page: Page, timeout = MEDIA_TIMEOUT): Promise<void> {
  await expect(panelButton(page, 'leave')).toBeHidden({ timeout });
  await expect(stage(page).getByTestId('voice-join')).toBeEnabled();
}

/** Selects the voice channel in the sidebar, which joins it, and waits for the connection. */
export async function joinVoiceChannel(page: Page, channel: string): Promise<void> {
  await voiceChannelRow(page, channel).click();
  await expectInVoice(page);
}
