// Brings the service's groups for the current connection in line with the wanted ones. Each
// invocation is awaited before the next; a failure stops the pass and leaves the joined sets as far
// as they got, so the next pass repeats only what is missing. Two passes may interleave: every step
// compares wanted and joined again, so a repeated step does no harm.
import { HubConnectionState } from './hubLink';
import type { HubLink } from './hubLink';
import { hubSession, isCurrentLink } from './hubSession';

/** Invokes one group method; false when the connection was replaced meanwhile. */
async function invokeOn(link: HubLink, method: string, id: string): Promise<boolean> {
  await link.invoke(method, id);
  return isCurrentLink(link);
}

export async function reconcileGroups(): Promise<void> {
  const link = hubSession.connection;
  if (link?.state !== HubConnectionState.Connected) return;
  const session = hubSession;

  const staleChannel = session.joinedChannelId;
  if (staleChannel !== null && staleChannel !== session.desiredChannelId) {
    if (!(await invokeOn(link, 'LeaveChannel', staleChannel))) return;
    if (session.joinedChannelId === staleChannel) session.joinedChannelId = null;
  }

  const staleConversation = session.joinedConversationId;
  if (staleConversation !== null && staleConversation !== session.desiredConversationId) {
    if (!(await invokeOn(link, 'LeaveConversation', staleConversation))) return;
    if (session.joinedConversationId === staleConversation) session.joinedConversationId = null;
  }

  for (const serverId of [...session.joinedServerIds]) {
    if (session.desiredServerIds.has(serverId)) continue;
    if (!(await invokeOn(link, 'LeaveServer', serverId))) return;
    session.joinedServerIds.delete(serverId);
  }

  for (const serverId of [...session.desiredServerIds]) {
    if (session.joinedServerIds.has(serverId)) continue;
    if (!(await invokeOn(link, 'JoinServer', serverId))) return;
    session.joinedServerIds.add(serverId);
  }

  const wantedChannel = session.desiredChannelId;
  if (wantedChannel !== null && wantedChannel !== session.joinedChannelId) {
    if (!(await invokeOn(link, 'JoinChannel', wantedChannel))) return;
    session.joinedChannelId = wantedChannel;
  }

  const wantedConversation = session.desiredConversationId;
  if (wantedConversation !== null && wantedConversation !== session.joinedConversationId) {
    if (!(await invokeOn(link, 'JoinConversation', wantedConversation))) return;
    session.joinedConversationId = wantedConversation;
  }
}
