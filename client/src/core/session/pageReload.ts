// Every reload the session asks for goes through here, so tests can see it instead of losing the page.
type Reload = () => void;

const browserReload: Reload = () => {
  window.location.reload();
};

let reload: Reload = browserReload;

export function reloadPage(): void {
  reload();
}

/** Replaces the reload (tests); returns the function that puts the browser's back. */
export function replacePageReload(next: Reload): () => void {
  reload = next;
  return () => {
    reload = browserReload;
  };
}
