/** A server's custom emoji; external ones belong to another server. */
export interface ServerEmoji {
  id: string;
  name: string;
  imageUrl: string;
  isAnimated: boolean;
  isExternal: boolean;
  sourceServerName: string | null;
}

/** An emoji the reaction picker offers. */
export type PickerEmoji = Pick<
  ServerEmoji,
  'id' | 'name' | 'imageUrl' | 'isExternal' | 'sourceServerName'
>;

export interface ReactionRoleBinding {
  id: string;
  channelId: string;
  messageId: string;
  /** "unicode:" + the characters, or "custom:" + a custom emoji id. */
  emojiKey: string;
  roleId: string;
}
