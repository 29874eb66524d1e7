import { LogOut } from 'lucide-react';
import { DiagnosticsPage } from '../diagnostics/DiagnosticsPage';
import type { LogEntry } from '../diagnostics/useLog';
import { useTranslation } from '../i18n';
import type { User } from '../records';
import { SecuritySection } from '../settings/SecuritySection';
import { Button } from '../ui/Button';
import type { HostWindowState } from './useHostWindowState';
import './SignedInFrame.css';

export interface SignedInFrameProps {
  user: User;
  onSignOut: () => void;
  windowState: HostWindowState;
  windowEvents: readonly LogEntry[];
}

function initialsOf(user: User): string {
  const name = user.displayName.trim() || user.username;
  return name.slice(0, 1).toUpperCase();
}

/** What a signed-in user sees until the workspace takes its place. */
export function SignedInFrame({ user, onSignOut, windowState, windowEvents }: SignedInFrameProps) {
  const { t } = useTranslation();
  return (
    <div className="signed-in" data-testid="signed-in-frame">
      <header className="signed-in__header">
        <div className="signed-in__user">
          <span className="signed-in__avatar" aria-hidden="true">
            {initialsOf(user)}
          </span>
          <div className="signed-in__names">
            <p className="signed-in__display-name" data-testid="signed-in-name">
              {user.displayName || user.username}
            </p>
            <p className="signed-in__username">@{user.username}</p>
          </div>
        </div>
        <Button
          variant="ghost"
          icon={<LogOut size={16} strokeWidth={1.75} />}
          onClick={onSignOut}
          data-testid="sign-out"
        >
          {t('app.frame.signOut')}
        </Button>
      </header>
      <div className="signed-in__security">
        <SecuritySection />
      </div>
      <DiagnosticsPage windowState={windowState} windowEvents={windowEvents} />
    </div>
  );
}
