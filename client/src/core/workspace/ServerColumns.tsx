import { useTranslation } from '../i18n';
import { useServerStore } from '../stores/serverStore';
import { EmptyState } from '../ui';
import { ChannelContent } from './ChannelContent';
import { ChannelSidebar } from './ChannelSidebar';
import { MemberColumn } from './MemberColumn';
import { NoServerState } from './NoServerState';
import { SidebarColumn } from './SidebarColumn';

/** The server workspace: members, the channel on screen, the channel list. */
export function ServerColumns() {
  const { t } = useTranslation();
  const activeServer = useServerStore((state) =>
    state.servers.find((server) => server.id === state.activeServerId),
  );

  return (
    <>
      <aside className="workspace__column workspace__column--side" data-testid="member-column">
        {activeServer ? (
          <MemberColumn serverId={activeServer.id} />
        ) : (
          <EmptyState
            className="workspace__placeholder"
            title={t('app.page.memberPlaceholder.title')}
            body={t('app.page.memberPlaceholder.body')}
          />
        )}
      </aside>
      <main className="workspace__column workspace__column--centre" data-testid="centre-column">
        {activeServer ? <ChannelContent server={activeServer} /> : <NoServerState />}
      </main>
      <SidebarColumn testId="channel-column">
        {activeServer ? (
          <ChannelSidebar server={activeServer} />
        ) : (
          <EmptyState
            className="workspace__placeholder"
            kicker={t('app.page.channelPlaceholder.kicker')}
            title={t('app.page.channelPlaceholder.title')}
            body={t('app.page.channelPlaceholder.body')}
          />
        )}
      </SidebarColumn>
    </>
  );
}
