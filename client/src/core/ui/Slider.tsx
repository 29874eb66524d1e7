import { useId } from 'react';
import type { CSSProperties, InputHTMLAttributes } from 'react';
import './Slider.css';

export interface SliderProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'type' | 'value' | 'onChange' | 'min' | 'max' | 'step'
> {
  label: string;
  value: number;
  min?: number;
  max?: number;
  step?: number;
  onValueChange: (value: number) => void;
  /** The value as shown beside the label and read out, for example "80%". */
  formatValue?: (value: number) => string;
}

export function Slider({
  label,
  value,
  min = 0,
  max = 100,
  step = 1,
  onValueChange,
  formatValue = String,
  className,
  id,
  ...rest
}: SliderProps) {
  const autoId = useId();
  const inputId = id ?? autoId;
  const span = max - min;
  const fill = span > 0 ? ((Math.min(Math.max(value, min), max) - min) / span) * 100 : 0;
  const shown = formatValue(value);
  return (
    <div className={['slider', className].filter(Boolean).join(' ')}>
      <div className="slider__head">
        <label className="slider__label" htmlFor={inputId}>
          {label}
        </label>
        <output className="slider__value" htmlFor={inputId}>
          {shown}
        </output>
      </div>
      <input
        {...rest}
        id={inputId}
        type="range"
        className="slider__input"
        min={min}
        max={max}
        step={step}
        value={value}
        aria-valuetext={shown}
        style={{ '--slider-fill': `${fill}%` } as CSSProperties}
        onChange={(event) => {
          onValueChange(Number(event.target.value));
        }}
      />
    </div>
  );
}
