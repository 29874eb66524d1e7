import { useId } from 'react';
import { useTranslation } from '../../core/i18n';
import { Button } from '../../core/ui';
import { NO_COLOR_SWATCH, ROLE_COLOR_PRESETS } from './roleDraft';

export interface RoleColorFieldProps {
  value: string | null;
  disabled: boolean;
  onChange: (colorHex: string | null) => void;
}

/** A picker, a button that takes the colour away, and the preset swatches. */
export function RoleColorField({ value, disabled, onChange }: RoleColorFieldProps) {
  const { t } = useTranslation();
  const pickerId = useId();
  return (
    <div className="role-color">
      <label className="field__label" htmlFor={pickerId}>
        {t('serverSettings.roles.colorLabel')}
      </label>
      <div className="role-color__row">
        <input
          id={pickerId}
          type="color"
          className="role-color__picker"
          value={(value ?? NO_COLOR_SWATCH).toLowerCase()}
          disabled={disabled}
          data-testid="role-color-picker"
          onChange={(event) => {
            onChange(event.target.value.toUpperCase());
          }}
        />
        <Button
          size="sm"
          variant="ghost"
          disabled={disabled || value === null}
          onClick={() => {
            onChange(null);
          }}
        >
          {t('serverSettings.roles.clearColor')}
        </Button>
        <div className="role-color__presets">
          {ROLE_COLOR_PRESETS.map((preset) => (
            <button
              key={preset}
              type="button"
              className="role-color__preset"
              style={{ background: preset }}
              aria-label={preset}
              aria-pressed={value === preset}
              title={preset}
              disabled={disabled}
              onClick={() => {
                onChange(preset);
              }}
            />
          ))}
        </div>
      </div>
    </div>
  );
}
