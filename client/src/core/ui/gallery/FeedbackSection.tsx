import { Compass } from 'lucide-react';
import { useTranslation } from '../../i18n';
import { Button } from '../Button';
import { EmptyState } from '../EmptyState';
import { ProgressBar } from '../ProgressBar';
import { Skeleton } from '../Skeleton';
import { Spinner } from '../Spinner';
import { Toast } from '../Toast';
import { GalleryRow, GallerySection } from './GallerySection';

export function FeedbackSection() {
  const { t } = useTranslation();
  return (
    <GallerySection id="feedback" title="Toasts, loading, empty states">
      <GalleryRow label="toasts">
        <div className="gallery__stack">
          <Toast type="success" message={t('app.page.groupCreated')} onDismiss={() => undefined} />
          <Toast
            type="error"
            message={t('serverManage.error.delete')}
            onDismiss={() => undefined}
          />
          <Toast
            type="info"
            message={t('settings.toast.updaterUnavailable')}
            onDismiss={() => undefined}
          />
        </div>
      </GalleryRow>
      <GalleryRow label="spinners">
        <Spinner size="sm" />
        <Spinner label={t('common.loading')} />
      </GalleryRow>
      <GalleryRow label="progress">
        <div className="gallery__stack" style={{ width: 360 }}>
          <ProgressBar label="Upload" value={64} />
          <ProgressBar label="Update" value={100} tone="ok" />
          <ProgressBar label="Connecting" />
        </div>
      </GalleryRow>
      <GalleryRow label="skeleton">
        <div className="gallery__stack">
          {[0, 1].map((row) => (
            <div key={row} className="gallery__skeleton-message">
              <Skeleton variant="circle" />
              <div className="gallery__stack" style={{ flex: 1 }}>
                <Skeleton width="40%" />
                <Skeleton width={row === 0 ? '90%' : '70%'} />
              </div>
            </div>
          ))}
        </div>
      </GalleryRow>
      <EmptyState
        icon={<Compass />}
        kicker={t('empty.kicker')}
        title={t('empty.title')}
        body={t('empty.body')}
        action={<Button variant="primary">{t('empty.addServer')}</Button>}
      />
    </GallerySection>
  );
}
