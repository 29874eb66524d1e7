// The people of a voice test: each has a browser of their own (Chromium's fake microphone is a
// browser-wide setting, and every participant plays a different tone), an account that joined the
// demo server through its permanent invite, and a page signed in to it.
import { chromium, expect } from '@playwright/test';
import type { APIRequestContext, Browser, Page } from '@playwright/test';
import { callApi, freshUsername, registerAccount, storeSession } from '../e2e/accounts';
import type { Session } from '../e2e/accounts';
import { addAudioProbe } from './audioProbe';
import { mediaFlags } from './voiceMedia.mjs';

export const VOICE_ORIGIN = 'http://127.0.0.1:5080';
export const DEMO_SERVER = 'Parlune Lounge';
const DEMO_INVITE = 'parlune-demo';

/** Chromium as the browser suite runs it, with the media flags; its microphone plays `tone`. */
export function chromiumArgs(tone?: number): string[] {
  return [
    '--no-sandbox',
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    ...mediaFlags(tone),
  ];
}

export const chromiumPath = process.env.PARLUNE_CHROMIUM ?? '/usr/bin/chromium';

/** A fresh account that joined the demo server. */
export async function demoMember(request: APIRequestContext, prefix: string): Promise<Session> {
  const session = await registerAccount(request, freshUsername(prefix));
  await callApi(request, session, 'POST', `/invites/${DEMO_INVITE}/join`);
  return session;
}

/** The demo server's voice channel called `name`, as `session` sees it. */
export async function demoVoiceChannel(
  request: APIRequestContext,
  session: Session,
  name: string,
): Promise<{ serverId: string; channelId: string }> {
  const servers = await callApi<{ id: string; name: string }[]>(
    request,
    session,
    'GET',
    '/servers',
  );
  const server = servers.find((candidate) => candidate.name === DEMO_SERVER);
  if (!server) throw new Error('the demo server is not in the list');
  const channels = await callApi<{ id: string; name: string; type: string }[]>(
    request,
    session,
    'GET',
    `/servers/${server.id}/channels`,
  );
  const channel = channels.find((found) => found.type === 'voice' && found.name === name);
  if (!channel) throw new Error(`the demo server has no voice channel ${name}`);
  return { serverId: server.id, channelId: channel.id };
}

export interface Participant {
  session: Session;
  name: string;
  page: Page;
  browser: Browser;
}

/** Opens the workspace of a fresh demo member whose microphone plays `tone`, on the demo server. */
export async function openParticipant(
  request: APIRequestContext,
  prefix: string,
  tone?: number,
): Promise<Participant> {
  const session = await demoMember(request, prefix);
  const browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs(tone) });
  const context = await browser.newContext({
    baseURL: VOICE_ORIGIN,
    viewport: { width: 1280, height: 800 },
  });
  const page = await context.newPage();
  await addAudioProbe(page);
  await storeSession(page, session, 'en');
  await page.goto('/');
  await expect(page.getByTestId('sidebar-server')).toHaveText(DEMO_SERVER);
  return { session, name: session.user.displayName || session.user.username, page, browser };
}

export async function closeAll(people: (Participant | undefined)[]): Promise<void> {
  await Promise.all(people.flatMap((person) => (person ? [person.browser.close()] : [])));
}
