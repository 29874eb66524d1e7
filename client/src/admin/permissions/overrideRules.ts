// Working copies of a channel's or category's override rules, and the edits both rule editors make.
// A name is in at most one of a rule's two lists; every edit keeps it that way.
import type { OverrideTargetType, PermissionName, PermissionOverride } from '../../core/records';
import type { PermissionOverrideInput } from '../../core/api/serverApi';

/** A rule being edited; `key` names it in the view, also before the service gave it an id. */
export interface DraftRule extends PermissionOverride {
  key: string;
}

export type PillState = 'allow' | 'deny' | 'neutral';
export type RuleRow = 'allow' | 'deny';

export interface RuleTarget {
  targetType: OverrideTargetType;
  targetRoleId: string | null;
  targetUserId: string | null;
}

let draftCount = 0;

function nextKey(): string {
  draftCount += 1;
  return `draft-${String(draftCount)}`;
}

export function toDrafts(rules: readonly PermissionOverride[]): DraftRule[] {
  return rules.map((rule) => ({ ...rule, key: rule.id ?? nextKey() }));
}

export function emptyRule(target: RuleTarget): DraftRule {
  return { ...target, key: nextKey(), allowPermissions: [], denyPermissions: [] };
}

export function pillState(rule: PermissionOverride, name: PermissionName): PillState {
  if (rule.allowPermissions.includes(name)) return 'allow';
  if (rule.denyPermissions.includes(name)) return 'deny';
  return 'neutral';
}

const without = (list: readonly PermissionName[], name: PermissionName) =>
  list.filter((entry) => entry !== name);

/** A pill of the settings editor: allowed moves to denied, anything else to allowed. */
export function cyclePill<R extends PermissionOverride>(rule: R, name: PermissionName): R {
  const allowPermissions = without(rule.allowPermissions, name);
  const denyPermissions = without(rule.denyPermissions, name);
  if (pillState(rule, name) === 'allow') denyPermissions.push(name);
  else allowPermissions.push(name);
  return { ...rule, allowPermissions, denyPermissions };
}

/** A name in one row of the sidebar editor: toggled there, and taken out of the other row. */
export function toggleInRow<R extends PermissionOverride>(
  rule: R,
  name: PermissionName,
  row: RuleRow,
): R {
  const wasInRow = pillState(rule, name) === row;
  const allowPermissions = without(rule.allowPermissions, name);
  const denyPermissions = without(rule.denyPermissions, name);
  if (!wasInRow) (row === 'allow' ? allowPermissions : denyPermissions).push(name);
  return { ...rule, allowPermissions, denyPermissions };
}

/** The rule with another target type: Role takes the first role, Member the first member. */
export function retarget<R extends PermissionOverride>(
  rule: R,
  targetType: OverrideTargetType,
  firstRoleId: string | null,
  firstMemberId: string | null,
): R {
  return {
    ...rule,
    targetType,
    targetRoleId: targetType === 'Role' ? firstRoleId : null,
    targetUserId: targetType === 'Member' ? firstMemberId : null,
  };
}

export function sameTarget(a: RuleTarget, b: RuleTarget): boolean {
  if (a.targetType !== b.targetType) return false;
  if (a.targetType === 'Role') return a.targetRoleId === b.targetRoleId;
  if (a.targetType === 'Member') return a.targetUserId === b.targetUserId;
  return true;
}

/** The sidebar editor's list: the Everyone rule first (an empty one when the service sent none). */
export function withEveryoneFirst(rules: readonly DraftRule[]): DraftRule[] {
  const everyone = rules.find((rule) => rule.targetType === 'Everyone');
  const others = rules.filter((rule) => rule !== everyone);
  return [
    everyone ?? emptyRule({ targetType: 'Everyone', targetRoleId: null, targetUserId: null }),
    ...others,
  ];
}

/** Appends an empty rule for the target unless it already has one. */
export function addRuleFor(rules: readonly DraftRule[], target: RuleTarget): DraftRule[] {
  if (rules.some((rule) => sameTarget(rule, target))) return [...rules];
  return [...rules, emptyRule(target)];
}

/** The Everyone rule stays; any other rule can go. */
/** The list with the card that has the changed card's key replaced by it. */
export function replaceRule(rules: readonly DraftRule[], changed: DraftRule): DraftRule[] {
  return rules.map((entry) => (entry.key === changed.key ? changed : entry));
}

export function removeRule(rules: readonly DraftRule[], key: string): DraftRule[] {
  return rules.filter((entry) => entry.key !== key);
}

export function removableRule(rule: PermissionOverride): boolean {
  return rule.targetType !== 'Everyone';
}

function toInput(rule: PermissionOverride): PermissionOverrideInput {
  return {
    targetType: rule.targetType,
    targetRoleId: rule.targetRoleId,
    targetUserId: rule.targetUserId,
    allowPermissions: [...rule.allowPermissions],
    denyPermissions: [...rule.denyPermissions],
  };
}

/** The settings editor sends every rule as it stands, empty ones included. */
export function settingsPayload(rules: readonly PermissionOverride[]): PermissionOverrideInput[] {
  return rules.map(toInput);
}

/** The sidebar editor leaves out rules that neither allow nor deny anything. */
export function sidebarPayload(rules: readonly PermissionOverride[]): PermissionOverrideInput[] {
  return rules
    .filter((rule) => rule.allowPermissions.length > 0 || rule.denyPermissions.length > 0)
    .map(toInput);
}
