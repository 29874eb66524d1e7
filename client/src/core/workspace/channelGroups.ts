// The channel list of a server as the sidebar draws it: channels without a category first, then
// each category in its order, channels in theirs.
import type { Channel, ChannelCategory } from '../records';

export interface ChannelGroup {
  category: ChannelCategory | null;
  channels: Channel[];
}

const byPosition = (a: { position: number }, b: { position: number }) => a.position - b.position;

export function groupChannels(
  categories: readonly ChannelCategory[],
  channels: readonly Channel[],
): ChannelGroup[] {
  const known = new Set(categories.map((category) => category.id));
  const sorted = [...channels].sort(byPosition);
  const loose = sorted.filter(
    (channel) => channel.categoryId === null || !known.has(channel.categoryId),
  );
  const groups: ChannelGroup[] = loose.length > 0 ? [{ category: null, channels: loose }] : [];
  for (const category of [...categories].sort(byPosition))
    groups.push({
      category,
      channels: sorted.filter((channel) => channel.categoryId === category.id),
    });
  return groups;
}
