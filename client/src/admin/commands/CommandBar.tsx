import type { ServerCommand } from '../../core/records';
import { commandSyntax } from './slashCommands';
import './CommandBar.css';

/** The command the composer will run: bot, syntax and description. */
export function CommandBar({ command }: { command: ServerCommand }) {
  const syntax = commandSyntax(command);
  return (
    <div className="command-bar" data-testid="command-bar">
      <span className="command-bar__syntax" title={syntax}>
        {syntax}
      </span>
      <span className="command-bar__bot" title={command.botDisplayName}>
        {command.botDisplayName}
      </span>
      {command.description ? (
        <span className="command-bar__description" title={command.description}>
          {command.description}
        </span>
      ) : null}
    </div>
  );
}
