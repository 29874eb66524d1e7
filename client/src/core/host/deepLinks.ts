import { invokeHost, isDesktopFlag, listenHost, noopUnsubscribe } from './bridge';
import { parseUrlList } from './payloads';
import type { Unsubscribe } from './types';

/** The "parlune:" URLs the application was started with; null in a browser or when there are none. */
export async function getCurrentDeepLinks(): Promise<string[] | null> {
  if (!isDesktopFlag()) return null;
  return parseUrlList(await invokeHost('deepLink.getCurrent'));
}

/** URLs the operating system hands the running application, in the order received. */
export async function onDeepLinkUrls(handler: (urls: string[]) => void): Promise<Unsubscribe> {
  if (!isDesktopFlag()) return noopUnsubscribe;
  return listenHost('deepLink.newUrls', (payload) => {
    const urls = parseUrlList(payload);
    if (urls && urls.length > 0) handler(urls);
  });
}
