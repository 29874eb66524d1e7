import { NotificationButton } from './NotificationButton';
import { ServerDock } from './ServerDock';
import { UserDock } from './UserDock';
import './BottomRail.css';

/** Under the three columns, each part under its column. */
export function BottomRail() {
  return (
    <footer className="bottom-rail">
      <div className="bottom-rail__part bottom-rail__part--side">
        <NotificationButton />
      </div>
      <div className="bottom-rail__part bottom-rail__part--centre">
        <ServerDock />
      </div>
      <div className="bottom-rail__part bottom-rail__part--sidebar">
        <UserDock />
      </div>
    </footer>
  );
}
