import type { SelectHTMLAttributes } from 'react';
import { Field } from './Field';

export interface SelectOption<T extends string> {
  value: T;
  label: string;
}

export interface SelectProps<T extends string> extends Omit<
  SelectHTMLAttributes<HTMLSelectElement>,
  'onChange' | 'value'
> {
  label: string;
  value: T;
  options: readonly SelectOption<T>[];
  onValueChange: (value: T) => void;
}

export function Select<T extends string>({
  label,
  value,
  options,
  onValueChange,
  className,
  id,
  ...rest
}: SelectProps<T>) {
  return (
    <Field label={label} id={id} className={className}>
      {(selectId) => (
        <select
          {...rest}
          id={selectId}
          className="field__control field__control--select"
          value={value}
          onChange={(event) => {
            const chosen = options.find((option) => option.value === event.target.value);
            if (chosen) onValueChange(chosen.value);
          }}
        >
          {options.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      )}
    </Field>
  );
}
