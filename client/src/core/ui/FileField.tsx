import { useId } from 'react';
import type { InputHTMLAttributes } from 'react';
import './Field.css';

export interface FileFieldProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'onChange' | 'type' | 'value'
> {
  label: string;
  onFileChange: (file: File | null) => void;
}

export function FileField({ label, onFileChange, className, id, ...rest }: FileFieldProps) {
  const autoId = useId();
  const inputId = id ?? autoId;
  return (
    <div className={['field', className].filter(Boolean).join(' ')}>
      <label className="field__label" htmlFor={inputId}>
        {label}
      </label>
      <input
        {...rest}
        id={inputId}
        type="file"
        className="field__control field__control--file"
        onChange={(event) => onFileChange(event.target.files?.[0] ?? null)}
      />
    </div>
  );
}
