import { useTranslation } from '../i18n';
import type { TranslationKey } from '../i18n';
import { ParluneGlyph } from '../shell/ParluneGlyph';

const FEATURES: readonly { title: TranslationKey; body: TranslationKey }[] = [
  { title: 'login.hero.feature.security.title', body: 'login.hero.feature.security.body' },
  { title: 'login.hero.feature.chat.title', body: 'login.hero.feature.chat.body' },
  { title: 'login.hero.feature.voice.title', body: 'login.hero.feature.voice.body' },
];

/** The side panel of the sign-in screen: what Parlune is, in three numbered points. */
export function SignInHero() {
  const { t } = useTranslation();
  return (
    <aside className="signin-hero" data-testid="signin-hero">
      <div className="signin-hero__brand">
        <ParluneGlyph className="signin-hero__mark" />
        <div>
          <p className="signin-hero__name">Parlune</p>
          <p className="kicker">{t('login.hero.product')}</p>
        </div>
      </div>
      <h2 className="signin-hero__title">{t('login.hero.title')}</h2>
      <p className="signin-hero__body">{t('login.hero.body')}</p>
      <ol className="signin-hero__features">
        {FEATURES.map((feature, index) => (
          <li key={feature.title} className="signin-hero__feature">
            <span className="signin-hero__number" aria-hidden="true">
              {String(index + 1).padStart(2, '0')}
            </span>
            <div>
              <p className="signin-hero__feature-title">{t(feature.title)}</p>
              <p className="signin-hero__feature-body">{t(feature.body)}</p>
            </div>
          </li>
        ))}
      </ol>
    </aside>
  );
}
