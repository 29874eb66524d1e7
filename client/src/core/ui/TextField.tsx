import type { InputHTMLAttributes } from 'react';
import { Field } from './Field';

export interface TextFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'onChange'> {
  label: string;
  value: string;
  onValueChange: (value: string) => void;
  hint?: string;
  /** Why the value was refused; shown under the field in place of the hint. */
  error?: string;
}

export function TextField({
  label,
  value,
  onValueChange,
  hint,
  error,
  className,
  id,
  ...rest
}: TextFieldProps) {
  return (
    <Field label={label} id={id} className={className}>
      {(inputId) => {
        const note = error ?? hint;
        const noteId = note ? `${inputId}-note` : undefined;
        return (
          <>
            <input
              {...rest}
              id={inputId}
              className="field__control"
              value={value}
              aria-describedby={noteId}
              aria-invalid={error ? true : undefined}
              spellCheck={false}
              onChange={(event) => onValueChange(event.target.value)}
            />
            {note ? (
              <span className={error ? 'field__error' : 'field__hint'} id={noteId}>
                {note}
              </span>
            ) : null}
          </>
        );
      }}
    </Field>
  );
}
