import { GroupDialog } from '../../messaging/conversations/dialogs/GroupDialog';
import { ProfileLayers } from '../../messaging/profiles/ProfileLayers';
import { useWorkspaceStore } from '../stores/workspaceStore';
import { BottomRail } from './BottomRail';
import { CreateServerDialog } from './CreateServerDialog';
import { FriendsColumns } from './FriendsColumns';
import { LoadingCard } from './LoadingCard';
import { ServerColumns } from './ServerColumns';
import { useInviteMemberPreload } from './useInviteMemberPreload';
import { useWorkspaceLoad } from './useWorkspaceLoad';
import './WorkspacePage.css';

/** The signed-in page: three columns over the bottom rail, once the first load has run. */
export function WorkspacePage() {
  const loading = useWorkspaceLoad();
  const workspace = useWorkspaceStore((state) => state.activeWorkspace);
  useInviteMemberPreload();

  if (loading) return <LoadingCard />;
  return (
    <div className="workspace" data-testid="workspace" data-workspace={workspace}>
      <div className="workspace__columns">
        {workspace === 'server' ? <ServerColumns /> : <FriendsColumns />}
      </div>
      <BottomRail />
      <CreateServerDialog />
      <ProfileLayers />
      <GroupDialog />
    </div>
  );
}
