/*
 * Works out which permission names a member holds, first server-wide from role grants and then in
 * one channel by applying override rules on top. The output of serverPermissions is the starting
 * point of channelPermissions. Results are built by walking the table of known names, which fixes
 * their order, drops duplicates and unknown names, and makes the returned views point at static
 * text instead of the caller's strings. changedTargets stands apart and compares two rule lists by
 * their effect.
 */
#include "servers/permissions.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace parlune::service::servers {

bool isPermissionName(std::string_view name) {
    return std::ranges::find(kPermissionNames, name) != kPermissionNames.end();
}

std::vector<std::string_view> inCanonicalOrder(const std::vector<std::string>& names) {
    std::vector<std::string_view> result;
    for (const auto name : kPermissionNames) {
        // The table drives the loop, not the input: "Speak", "Connect", "Speak" gives "Connect",
        // "Speak".
        if (std::ranges::find(names, name) != names.end()) result.push_back(name);
    }
    return result;
}

bool holds(const std::vector<std::string_view>& permissions, std::string_view name) {
    return std::ranges::find(permissions, name) != permissions.end();
}

std::vector<std::string_view> serverPermissions(bool isOwner, const std::vector<std::string>& roleGrants) {
    const auto granted = [&](std::string_view name) {
        return std::ranges::find(roleGrants, name) != roleGrants.end();
    };
    // Administrator expands to the full list here, so later checks for a single name need no
    // special case for it.
    const bool everything = isOwner || granted("Administrator");
    std::vector<std::string_view> result;
    for (const auto name : kPermissionNames) {
        if (everything || granted(name)) result.push_back(name);
    }
    return result;
}

bool sameTarget(const OverrideRule& a, const OverrideRule& b) {
    return a.target == b.target && a.roleId == b.roleId && a.userId == b.userId;
}

namespace {

// What a rule does to its target; an absent rule does nothing.
std::pair<std::set<std::string>, std::set<std::string>> effectOf(std::span<const OverrideRule> rules,
                                                                 const OverrideRule& target) {
    const auto rule =
        std::ranges::find_if(rules, [&](const OverrideRule& r) { return sameTarget(r, target); });
    if (rule == rules.end()) return {};
    // Sets make the comparison ignore the order and repetition of names within a rule.
    return {{rule->allow.begin(), rule->allow.end()}, {rule->deny.begin(), rule->deny.end()}};
}

}  // namespace

std::vector<OverrideRule> changedTargets(std::span<const OverrideRule> current,
                                         std::span<const OverrideRule> wanted) {
    std::vector<OverrideRule> changed;
    const auto consider = [&](const OverrideRule& rule) {
        if (std::ranges::any_of(changed, [&](const OverrideRule& seen) { return sameTarget(seen, rule); }))
            return;
        // Each target is looked up in both lists, so a rule present in only one is compared with
        // an empty effect. If role 5 was allowed "Speak" and is missing from the wanted list, role
        // 5 is reported. The entry carries the target only, with empty lists.
        if (effectOf(current, rule) != effectOf(wanted, rule))
            changed.push_back({rule.target, rule.roleId, rule.userId, {}, {}});
    };
    for (const auto& rule : current) consider(rule);
    for (const auto& rule : wanted) consider(rule);
    return changed;
}

namespace {

using NameSet = std::set<std::string_view>;

void grant(NameSet& names, const std::vector<std::string>& allow) {
    for (const auto& name : allow) {
        // The canonical name, so the set's views outlive the rule they came from.
        const auto known = std::ranges::find(kPermissionNames, name);
        if (known != kPermissionNames.end()) names.insert(*known);
    }
}

void revoke(NameSet& names, const std::vector<std::string>& deny) {
    for (const auto& name : deny) names.erase(name);
}

void applyLevel(NameSet& names, const OverrideSubject& subject, std::span<const OverrideRule> rules) {
    // Two passes keep the outcome independent of rule order. If one of a member's roles denies
    // "Speak" and another allows it, the member ends up with it whichever rule is listed first.
    const auto apply = [&](auto&& matches) {
        for (const auto& rule : rules) {
            if (matches(rule)) revoke(names, rule.deny);
        }
        for (const auto& rule : rules) {
            if (matches(rule)) grant(names, rule.allow);
        }
    };
    // The three calls run from broad to specific, and a later one overrides an earlier one, so
    // their order is the precedence.
    apply([](const OverrideRule& rule) { return rule.target == OverrideTarget::everyone; });
    apply([&](const OverrideRule& rule) {
        return rule.target == OverrideTarget::role && rule.roleId &&
               std::ranges::find(subject.roleIds, *rule.roleId) != subject.roleIds.end();
    });
    apply([&](const OverrideRule& rule) {
        return rule.target == OverrideTarget::member && rule.userId == subject.userId;
    });
}

}  // namespace

std::vector<std::string_view> channelPermissions(const std::vector<std::string_view>& serverWide,
                                                 const OverrideSubject& subject,
                                                 std::span<const OverrideRule> categoryRules,
                                                 std::span<const OverrideRule> channelRules) {
    // Returning early keeps a deny from removing anything from an administrator. Only the
    // server-wide list counts: a rule that allows "Administrator" adds that one name and doesn't
    // expand it.
    if (holds(serverWide, "Administrator")) return serverWide;
    NameSet names(serverWide.begin(), serverWide.end());
    applyLevel(names, subject, categoryRules);
    // The channel has the last word at every level: if the category denies "Speak" to a member and
    // the channel allows it to everyone, the member may speak.
    applyLevel(names, subject, channelRules);
    std::vector<std::string_view> result;
    for (const auto name : kPermissionNames) {
        if (names.contains(name)) result.push_back(name);
    }
    return result;
}

}  // namespace parlune::service::servers
