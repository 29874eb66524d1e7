import { useEffect, useRef } from 'react';
import type { MouseEvent } from 'react';
import type { ServerCommand } from '../../core/records';
import { Avatar } from '../../core/ui';
import { commandSyntax } from './slashCommands';

export interface CommandSuggestionRowProps {
  id: string;
  command: ServerCommand;
  active: boolean;
  onPick: () => void;
}

export function CommandSuggestionRow({ id, command, active, onPick }: CommandSuggestionRowProps) {
  const ref = useRef<HTMLLIElement>(null);
  const syntax = commandSyntax(command);

  useEffect(() => {
    if (active) ref.current?.scrollIntoView({ block: 'nearest' });
  }, [active]);

  const onMouseDown = (event: MouseEvent<HTMLLIElement>) => {
    // Picking must not take the focus from the composer's input.
    event.preventDefault();
    if (event.button === 0) onPick();
  };

  return (
    <li
      ref={ref}
      id={id}
      role="option"
      aria-selected={active}
      className={`command-row${active ? ' command-row--active' : ''}`}
      onMouseDown={onMouseDown}
      data-testid="command-suggestion"
    >
      <span className="command-row__avatar" aria-hidden="true">
        <Avatar
          id={command.botDisplayName}
          name={command.name}
          imageUrl={command.botAvatarUrl}
          size="sm"
          shape="rounded"
          maxInitials={1}
        />
      </span>
      <span className="command-row__text">
        <span className="command-row__head">
          <span className="command-row__name">/{command.name}</span>
          <span className="command-row__bot" title={command.botDisplayName}>
            {command.botDisplayName}
          </span>
        </span>
        <span className="command-row__syntax" title={syntax}>
          {syntax}
        </span>
        {command.description ? (
          <span className="command-row__description" title={command.description}>
            {command.description}
          </span>
        ) : null}
      </span>
    </li>
  );
}
