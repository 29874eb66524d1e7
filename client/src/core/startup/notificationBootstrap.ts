// Desktop notifications get their start-up work here (permission, click routing). Nothing to do yet;
// the entry already calls it in the background and reports a failure.
export async function bootstrapDesktopNotifications(): Promise<void> {
  // Intentionally empty until desktop notifications need start-up work.
}
