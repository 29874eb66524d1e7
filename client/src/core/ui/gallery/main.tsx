// The component gallery: a page for the development server only (`npx vite`, then /ui-gallery.html);
// the production build never includes it.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { Gallery } from './Gallery';
import '../tokens.css';
import '../base.css';

const container = document.getElementById('root');
if (!container) throw new Error('[gallery] the page has no #root element');
createRoot(container).render(
  <StrictMode>
    <Gallery />
  </StrictMode>,
);
