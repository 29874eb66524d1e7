import { count, text } from '../entryValues';
import type { DictionaryPart } from '../types';

export const app = {
  'app.deepLink.invalid': 'This is not a valid Parlune link.',
  'app.handoff.failed': 'Desktop session handoff could not be completed',
  'app.invite.accepted': 'Invite accepted',
  'app.invite.alreadyOpened': 'You were already in this server, so it opened directly',
  'app.invite.openFailed': 'The invite link could not be opened',
  'app.page.blocked': '{name} blocked',
  'app.page.channelContent.focusKicker': 'Focus',
  'app.page.channelContent.noActiveChannel': 'There is no active channel yet',
  'app.page.channelContent.readyKicker': 'Ready stage',
  'app.page.channelContent.waitingBody':
    'Select a text or voice channel from the right panel to open the center surface.',
  'app.page.channelContent.waitingTitle': 'Waiting for channel selection',
  'app.page.channelPlaceholder.body':
    'The right panel opens with the same deep-water language when you select text or voice channels.',
  'app.page.channelPlaceholder.kicker': 'Navigation',
  'app.page.channelPlaceholder.title': 'Channel area is waiting',
  'app.page.groupCreated': 'Group created',
  'app.page.groupModal.confirm': 'Create group',
  'app.page.groupModal.description':
    'Group chats open only with accepted friends. You can leave the name empty if you want.',
  'app.page.groupModal.title': 'Create a new group',
  'app.page.inviteMemberAlreadyThere': '{name} is already a member of {server}',
  'app.page.loading.body':
    'Servers, channels, and real-time lines are gathering on one deep-water surface.',
  'app.page.loading.kicker': 'Ziverev Ivezazo',
  'app.page.loading.status': 'Synchronizing data flow',
  'app.page.loading.title': 'Preparing the control layer',
  'app.page.memberPlaceholder.body': 'Team view opens here when an active server is selected.',
  'app.page.memberPlaceholder.title': 'Standing by',
  'app.page.serverFocusDefault': 'A quiet, glassy operations surface is ready.',
  'app.page.serverInviteSent': 'Invite to {server} sent to {name}',
  'app.page.unblocked': '{name} unblocked',
  'app.updater.deepLinkFailed': 'Desktop links could not be initialized. Try reopening the app.',
  'app.updater.downloadFailed': 'There was a problem downloading the update. Please try again.',
  'app.updater.downloadProgress': '{downloaded} downloaded',
  'app.updater.downloadProgressWithTotal': '{downloaded} / {total} downloaded',
  'app.updater.downloading': 'Downloading the update...',
  'app.updater.errorTitle': 'The update could not be completed',
  'app.updater.finishing': 'Finishing installation. The app will restart shortly.',
  'app.updater.installingTitle': (v) =>
    `Updating Parlune${text(v.version) ? ` · v${text(v.version)}` : ''}`,
  'app.updater.metaChecking': 'Checking the update service',
  'app.updater.metaError':
    'A newer release is mandatory, so it needs to be retried before continuing.',
  'app.updater.metaPreparing': 'Preparing download progress',
  'app.updater.metaProgress': (v) => `${count(v.value)}% completed`,
  'app.updater.prepareTitle': 'Preparing Parlune',
  'app.updater.skip': 'Skip and continue to the app',
  'app.updater.startupChecking': 'Checking for a new release...',
  'app.updater.updateFound': 'A new release was found. Download is starting...',
} satisfies DictionaryPart;
