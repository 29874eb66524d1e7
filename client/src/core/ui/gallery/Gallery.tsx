import { useTranslation } from '../../i18n';
import { ActionsSection } from './ActionsSection';
import { FeedbackSection } from './FeedbackSection';
import { FieldsSection } from './FieldsSection';
import { IdentitySection } from './IdentitySection';
import { MessagesSection } from './MessagesSection';
import { NavigationSection } from './NavigationSection';
import { OverlaysSection } from './OverlaysSection';
import './Gallery.css';

export function Gallery() {
  const { language } = useTranslation();
  return (
    <main className="gallery">
      <header className="gallery__masthead">
        <p className="gallery__kicker">Parlune · deep water</p>
        <h1 className="gallery__title">Components</h1>
        <p className="gallery__lead">Every shared component in its states ({language}).</p>
      </header>
      <ActionsSection />
      <FieldsSection />
      <NavigationSection />
      <OverlaysSection />
      <IdentitySection />
      <FeedbackSection />
      <MessagesSection />
    </main>
  );
}
