import { useEffect, useState } from 'react';
import { useAuthStore } from '../stores/authStore';
import { QuickSwitcherPanel } from './QuickSwitcherPanel';

function isToggleKey(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'k';
}

/** Ctrl+K (Cmd+K) anywhere opens or closes the switcher; it exists only while someone is signed in. */
export function QuickSwitcher() {
  const signedIn = useAuthStore((state) => state.isAuthenticated);
  return signedIn ? <SignedInQuickSwitcher /> : null;
}

function SignedInQuickSwitcher() {
  const [open, setOpen] = useState(false);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isToggleKey(event)) return;
      event.preventDefault();
      setOpen((wasOpen) => !wasOpen);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  // The panel's query and highlight live in the panel, so closing discards them.
  return open ? <QuickSwitcherPanel onClose={() => setOpen(false)} /> : null;
}
