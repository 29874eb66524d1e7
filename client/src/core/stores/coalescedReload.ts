// Hub events can ask for the same reload many times a second (every message of a busy conversation
// announces the conversation again). One reload per key runs at a time; asks that arrive while it
// runs are folded into a single rerun after it, so the last answer applied is never older than the
// last ask, and a burst costs two requests instead of one each.
interface Running {
  again: boolean;
  done: Promise<void>;
}

export function coalescedReload(reload: (key: string) => Promise<void>) {
  const running = new Map<string, Running>();
  return (key: string): Promise<void> => {
    const current = running.get(key);
    if (current) {
      current.again = true;
      return current.done;
    }
    const entry: Running = { again: false, done: Promise.resolve() };
    const askedAgain = () => entry.again;
    running.set(key, entry);
    entry.done = (async () => {
      try {
        do {
          entry.again = false;
          await reload(key);
        } while (askedAgain());
      } finally {
        running.delete(key);
      }
    })();
    return entry.done;
  };
}
