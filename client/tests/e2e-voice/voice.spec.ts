import { expect, test } from '@playwright/test';
import { expectHearing } from './audioProbe';
import { crashJanus, runningJanus } from './mediaServer';
import { closeAll, openParticipant } from './participants';
import type { Participant } from './participants';
import { TONES } from './voiceMedia.mjs';
import {
  expectInVoice,
  expectOutOfVoice,
  joinVoiceChannel,
  panelButton,
  sidebarVoiceRows,
  stage,
  stageCard,
  stageState,
} from './voiceUi';

// Two people in two browsers talk in a voice channel of the demo server through the service's
// embedded media path and Janus. Each microphone plays its own tone, and each page's probe checks
// which tones actually arrive.
const BOTH = [TONES.first, TONES.second];

const sidebarRow = (viewer: Participant, channel: string, person: Participant) =>
  sidebarVoiceRows(viewer.page, channel).filter({ hasText: person.name });

async function expectVoiceRows(viewer: Participant, channel: string, names: string[]) {
  const rows = sidebarVoiceRows(viewer.page, channel);
  await expect(rows).toHaveCount(names.length);
  for (const name of names) await expect(rows.filter({ hasText: name })).toHaveCount(1);
}

test('two people hear each other; the others see who is in, speaking and muted', async ({
  request,
}) => {
  const channel = 'Gaming';
  let ada: Participant | undefined;
  let bora: Participant | undefined;
  let cem: Participant | undefined;
  try {
    [ada, bora, cem] = await Promise.all([
      openParticipant(request, 'ada', TONES.first),
      openParticipant(request, 'bora', TONES.second),
      openParticipant(request, 'cem'),
    ]);
    await joinVoiceChannel(ada.page, channel);
    await joinVoiceChannel(bora.page, channel);

    // Each hears the other and not themselves.
    await expectHearing(ada.page, [TONES.second], BOTH);
    await expectHearing(bora.page, [TONES.first], BOTH);
    for (const [viewer, other] of [
      [ada, bora],
      [bora, ada],
    ] as const) {
      await expect(stageState(viewer.page, other.name)).toHaveText('Speaking');
      await expect(stage(viewer.page).getByTestId('voice-speaking-chip')).toHaveText('2 speaking');
      await expect(sidebarRow(viewer, channel, other)).toHaveAttribute('data-speaking', 'true');
    }

    // Someone who is not in voice sees both under the channel.
    await expectVoiceRows(cem, channel, [ada.name, bora.name]);

    // Muting is seen, and heard: the tone stops and comes back.
    await panelButton(ada.page, 'mute').click();
    await expect(stageState(bora.page, ada.name)).toHaveText('Mic off');
    await expect(
      sidebarRow(bora, channel, ada).getByRole('img', { name: 'Microphone off' }),
    ).toBeVisible();
    await expectHearing(bora.page, [], BOTH);
    await panelButton(ada.page, 'mute').click();
    await expect(stageState(bora.page, ada.name)).toHaveText('Speaking');
    await expectHearing(bora.page, [TONES.first], BOTH);

    // A reload takes Bora back into the same channel, and the audio flows again both ways.
    await bora.page.reload();
    await expectInVoice(bora.page);
    await expectHearing(bora.page, [TONES.first], BOTH);
    await expectHearing(ada.page, [TONES.second], BOTH);

    // Ada leaves: gone from Bora's stage and from the sidebar of the one outside.
    await panelButton(ada.page, 'leave').click();
    await expectOutOfVoice(ada.page);
    await expect(stageCard(bora.page, ada.name)).toHaveCount(0);
    await expectVoiceRows(cem, channel, [bora.name]);
    await expectHearing(bora.page, [], BOTH);
  } finally {
    await closeAll([ada, bora, cem]);
  }
});

test('a media server that dies mid-call ends the call, and joining works once it is back', async ({
  request,
}) => {
  const channel = 'General';
  let ada: Participant | undefined;
  let bora: Participant | undefined;
  try {
    [ada, bora] = await Promise.all([
      openParticipant(request, 'ada', TONES.first),
      openParticipant(request, 'bora', TONES.second),
    ]);
    await joinVoiceChannel(ada.page, channel);
    await joinVoiceChannel(bora.page, channel);
    await expectHearing(bora.page, [TONES.first], BOTH);

    const crashed = await crashJanus();
    await Promise.all([expectOutOfVoice(ada.page, 60_000), expectOutOfVoice(bora.page, 60_000)]);

    // Joining again brings a new Janus up.
    for (const person of [ada, bora]) {
      await stage(person.page).getByTestId('voice-join').click();
      await expectInVoice(person.page);
    }
    expect(await runningJanus()).not.toBe(crashed);
    await expectHearing(ada.page, [TONES.second], BOTH);
    await expectHearing(bora.page, [TONES.first], BOTH);
  } finally {
    await closeAll([ada, bora]);
  }
});
