import { useEffect, useRef, useState } from 'react';
import { Keyboard, Search, X } from 'lucide-react';
import {
  isGlobalShortcutRegistered,
  registerGlobalShortcut,
  unregisterGlobalShortcut,
} from '../../host';
import { Button } from '../../ui/Button';
import { Card } from '../../ui/Card';
import { TextField } from '../../ui/TextField';
import { LogList } from '../LogList';
import { OutputLine } from '../OutputLine';
import { useAction } from '../useAction';
import { useLog } from '../useLog';

export function ShortcutSection() {
  const [accelerator, setAccelerator] = useState('Alt+Shift+V');
  const [result, run] = useAction();
  const messages = useLog();
  const { append } = messages;
  const releases = useRef(new Map<string, () => Promise<void>>());

  useEffect(() => {
    const held = releases.current;
    return () => {
      for (const release of held.values()) void release().catch(() => undefined);
      held.clear();
    };
  }, []);

  const register = async () => {
    const previous = releases.current.get(accelerator);
    if (previous) {
      releases.current.delete(accelerator);
      await previous();
    }
    const release = await registerGlobalShortcut(accelerator, append);
    releases.current.set(accelerator, release);
    return null;
  };

  const unregister = async () => {
    const release = releases.current.get(accelerator);
    releases.current.delete(accelerator);
    if (release) await release();
    else await unregisterGlobalShortcut(accelerator);
    return null;
  };

  return (
    <Card
      title="Global shortcut"
      description="A system-wide key combination; presses and releases arrive below."
      icon={<Keyboard size={18} strokeWidth={1.75} />}
    >
      <TextField
        label="Accelerator"
        value={accelerator}
        onValueChange={setAccelerator}
        hint="Modifiers CommandOrControl, Alt, Shift, then one key, joined with +"
        data-testid="input-shortcut"
      />
      <div className="actions">
        <Button
          variant="primary"
          icon={<Keyboard size={16} strokeWidth={1.75} />}
          data-testid="btn-shortcut-register"
          onClick={() => void run(register)}
        >
          Register
        </Button>
        <Button
          icon={<X size={16} strokeWidth={1.75} />}
          data-testid="btn-shortcut-unregister"
          onClick={() => void run(unregister)}
        >
          Unregister
        </Button>
        <Button
          variant="ghost"
          icon={<Search size={16} strokeWidth={1.75} />}
          data-testid="btn-shortcut-check"
          onClick={() => void run(() => isGlobalShortcutRegistered(accelerator))}
        >
          Is registered?
        </Button>
      </div>
      <OutputLine result={result} testId="out-shortcut" />
      <LogList label="Messages" entries={messages.entries} testId="log-shortcut" />
    </Card>
  );
}
