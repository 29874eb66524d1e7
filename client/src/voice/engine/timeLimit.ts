// A bound on how long the engine waits for the service, so one request that never answers cannot
// hold up every later join and leave.

/** Settles like the work, or fails once `ms` have passed without an answer. */
export async function withinTime<T>(work: Promise<T>, ms: number, what: string): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const expiry = new Promise<never>((_resolve, reject) => {
    timer = setTimeout(() => {
      reject(new Error(`${what} got no answer within ${String(ms)} ms.`));
    }, ms);
  });
  try {
    return await Promise.race([work, expiry]);
  } finally {
    clearTimeout(timer);
  }
}
