import type { InputHTMLAttributes } from 'react';
import { Field } from './Field';

export interface FileFieldProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'onChange' | 'type' | 'value'
> {
  label: string;
  onFileChange: (file: File | null) => void;
}

export function FileField({ label, onFileChange, className, id, ...rest }: FileFieldProps) {
  return (
    <Field label={label} id={id} className={className}>
      {(inputId) => (
        <input
          {...rest}
          id={inputId}
          type="file"
          className="field__control field__control--file"
          onChange={(event) => onFileChange(event.target.files?.[0] ?? null)}
        />
      )}
    </Field>
  );
}
