import type { InputHTMLAttributes } from 'react';
import { Field } from './Field';

export interface TextFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'onChange'> {
  label: string;
  value: string;
  onValueChange: (value: string) => void;
  hint?: string;
}

export function TextField({
  label,
  value,
  onValueChange,
  hint,
  className,
  id,
  ...rest
}: TextFieldProps) {
  return (
    <Field label={label} id={id} className={className}>
      {(inputId) => {
        const hintId = hint ? `${inputId}-hint` : undefined;
        return (
          <>
            <input
              {...rest}
              id={inputId}
              className="field__control"
              value={value}
              aria-describedby={hintId}
              spellCheck={false}
              onChange={(event) => onValueChange(event.target.value)}
            />
            {hint ? (
              <span className="field__hint" id={hintId}>
                {hint}
              </span>
            ) : null}
          </>
        );
      }}
    </Field>
  );
}
