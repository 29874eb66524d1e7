export interface SectionHeadingProps {
  kicker: string;
  title: string;
  subtitle: string;
}

export function SectionHeading({ kicker, title, subtitle }: SectionHeadingProps) {
  return (
    <header className="settings-section__heading">
      <p className="settings-section__kicker">{kicker}</p>
      <h3 className="settings-section__title">{title}</h3>
      <p className="settings-section__subtitle">{subtitle}</p>
    </header>
  );
}
