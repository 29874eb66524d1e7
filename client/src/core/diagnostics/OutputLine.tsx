import type { ActionResult } from './useAction';
import './OutputLine.css';

export interface OutputLineProps {
  result: ActionResult;
  testId: string;
  label?: string;
  placeholder?: string;
}

/** One answer: the JSON the host gave, or the failure's text. `data-state` tells which. */
export function OutputLine({
  result,
  testId,
  label,
  placeholder = 'No call yet',
}: OutputLineProps) {
  return (
    <div className={`output output--${result.state}`}>
      {label ? <span className="output__label">{label}</span> : null}
      <output className="output__text" data-testid={testId} data-state={result.state}>
        {result.state === 'idle' ? '' : result.text}
      </output>
      {result.state === 'idle' ? (
        <span className="output__placeholder" aria-hidden="true">
          {placeholder}
        </span>
      ) : null}
    </div>
  );
}
