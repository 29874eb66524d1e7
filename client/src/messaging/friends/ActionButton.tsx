import type { ReactNode } from 'react';
import { Button } from '../../core/ui';
import type { ButtonVariant } from '../../core/ui';
import { useRunning } from './useRunning';

export interface ActionButtonProps {
  label: string;
  runningLabel: string;
  onRun: () => Promise<unknown>;
  variant?: ButtonVariant;
  icon?: ReactNode;
  'data-testid'?: string;
}

/** A small button for one request; it shows its running label and ignores presses until done. */
export function ActionButton({
  label,
  runningLabel,
  onRun,
  variant = 'secondary',
  icon,
  ...rest
}: ActionButtonProps) {
  const { running, run } = useRunning();
  return (
    <Button
      size="sm"
      variant={variant}
      icon={icon}
      busy={running}
      onClick={() => run(onRun)}
      data-testid={rest['data-testid']}
    >
      {running ? runningLabel : label}
    </Button>
  );
}
