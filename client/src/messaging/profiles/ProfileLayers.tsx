import { MemberPopout } from './MemberPopout';
import { ProfileDialog } from './ProfileDialog';

/** The member popout and the full profile dialog, which any view can open through their stores. */
export function ProfileLayers() {
  return (
    <>
      <MemberPopout />
      <ProfileDialog />
    </>
  );
}
