/*
 * Turns untyped JSON bodies into the typed values that role and override changes work on. Small
 * readers each check one kind of value (permission names, colour, id) and the public functions
 * combine them. The first problem found is returned as a validation error tied to a field, and no
 * partly read result gets out. The functions share no state and look nothing up, so an id that
 * passes is only well formed.
 */
#include "servers/permission_requests.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <cctype>
#include <string>

#include "http/json_util.h"
#include "http/text.h"

namespace parlune::service::servers {
namespace {

using http::ApiError;

std::expected<std::vector<std::string>, ApiError> readNames(const boost::json::value& value,
                                                            std::string_view field) {
    if (!value.is_array())
        return std::unexpected(ApiError::validation(field, "Expected a list of permissions."));
    std::vector<std::string> names;
    for (const auto& item : value.as_array()) {
        if (!item.is_string() || !isPermissionName(item.as_string())) {
            return std::unexpected(ApiError::validation(field, "Unknown permission name."));
        }
        std::string name(item.as_string());
        // A repeated name is dropped, not refused, and the first occurrence fixes its place. The
        // linear search stays cheap because only known names get this far, so the list can't
        // outgrow the table of names.
        if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

// A missing field and an explicit null both give an empty list, so an override rule may leave out
// either of its lists.
std::expected<std::vector<std::string>, ApiError> optionalNames(const boost::json::object& body,
                                                                std::string_view field) {
    const auto* value = body.if_contains(field);
    if (!value || value->is_null()) return std::vector<std::string>{};
    return readNames(*value, field);
}

// The result has two layers: the outer one carries the validation error, the inner one is empty
// when the body holds null. Callers must check the outer layer first.
std::expected<std::optional<std::string>, ApiError> readColor(const boost::json::value& value) {
    if (value.is_null()) return std::nullopt;
    const auto valid = [](std::string_view text) {
        // The length test comes first, so text[0] is never read from an empty string. "#a1B2c3"
        // passes with 7 characters, while "#FFF" fails on length alone.
        return text.size() == 7 && text[0] == '#' && std::ranges::all_of(text.substr(1), [](char c) {
                   // The cast matters because std::isxdigit is undefined for negative values,
                   // which a plain char can hold for non-ASCII bytes.
                   return std::isxdigit(static_cast<unsigned char>(c));
               });
    };
    if (!value.is_string() || !valid(value.as_string())) {
        return std::unexpected(
            ApiError::validation("colorHex", "A colour is \"#\" and six hexadecimal digits, or null."));
    }
    std::string color(value.as_string());
    std::ranges::transform(color, color.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return color;
}

// There are three outcomes: an error for a malformed id, an empty optional for a missing or null
// field, and the id itself. Only strings are accepted, so a JSON number is an error even if its
// value would fit.
std::expected<std::optional<std::int64_t>, ApiError> optionalId(const boost::json::object& body,
                                                                std::string_view field) {
    const auto* value = body.if_contains(field);
    if (!value || value->is_null()) return std::nullopt;
    const auto id = value->is_string() ? http::idFromString(value->as_string()) : std::nullopt;
    if (!id) return std::unexpected(ApiError::validation(field, "Expected an id."));
    return id;
}

std::expected<OverrideRule, ApiError> readRule(const boost::json::value& value) {
    if (!value.is_object())
        return std::unexpected(ApiError::validation("overrides", "Each rule is an object."));
    const auto& object = value.as_object();
    auto type = http::requireString(object, "targetType");
    if (!type) return std::unexpected(type.error());
    // Only the id that belongs to the target type is read; the other stays unset even if the body
    // carries one. sameTarget compares both ids, so a stray one would make two rules for the same
    // target look different.
    OverrideRule rule;
    if (*type == "Everyone") {
        rule.target = OverrideTarget::everyone;
    } else if (*type == "Role") {
        rule.target = OverrideTarget::role;
        auto roleId = optionalId(object, "targetRoleId");
        if (!roleId) return std::unexpected(roleId.error());
        // optionalId treats a missing id as fine, so the inner optional needs its own check; a
        // role rule without a role would match nobody.
        if (!*roleId)
            return std::unexpected(ApiError::validation("targetRoleId", "A role rule needs a role."));
        rule.roleId = *roleId;
    } else if (*type == "Member") {
        rule.target = OverrideTarget::member;
        auto userId = optionalId(object, "targetUserId");
        if (!userId) return std::unexpected(userId.error());
        if (!*userId)
            return std::unexpected(ApiError::validation("targetUserId", "A member rule needs a member."));
        rule.userId = *userId;
    } else {
        return std::unexpected(ApiError::validation("targetType", "The target is Everyone, Role or Member."));
    }
    auto allow = optionalNames(object, "allowPermissions");
    if (!allow) return std::unexpected(allow.error());
    auto deny = optionalNames(object, "denyPermissions");
    if (!deny) return std::unexpected(deny.error());
    // This has to run before both lists are moved into the rule. Allowing "Speak" and "Connect"
    // while denying "Speak" is refused because of the shared name.
    for (const auto& name : *allow) {
        if (std::ranges::find(*deny, name) != deny->end()) {
            return std::unexpected(ApiError::validation(
                "denyPermissions", "A permission is either allowed or denied, not both."));
        }
    }
    rule.allow = std::move(*allow);
    rule.deny = std::move(*deny);
    return rule;
}

}  // namespace

std::expected<RoleChanges, ApiError> readRoleChanges(const boost::json::object& body, bool isSystemDefault) {
    RoleChanges changes;
    // An empty array is still assigned, unlike null or a missing key, which leave the field
    // untouched.
    if (const auto* permissions = body.if_contains("permissions"); permissions && !permissions->is_null()) {
        auto names = readNames(*permissions, "permissions");
        if (!names) return std::unexpected(names.error());
        changes.permissions = std::move(*names);
    }
    // For the built-in role the remaining keys are ignored, not refused, so even a malformed name
    // or colour in the body causes no error.
    if (isSystemDefault) return changes;

    if (const auto* name = body.if_contains("name"); name && !name->is_null()) {
        if (!name->is_string()) return std::unexpected(ApiError::validation("name", "The name is text."));
        // Trimming comes before the empty and length checks, so a name of spaces is refused and
        // outer whitespace doesn't count towards the limit.
        std::string clean(http::trimWhitespace(name->as_string()));
        if (clean.empty()) return std::unexpected(ApiError::validation("name", "A role needs a name."));
        // Counted as the client counts characters (UTF-16 code units), not in bytes.
        if (http::utf16Length(clean).value_or(clean.size()) > kMaxRoleNameLength)
            return std::unexpected(ApiError::validation("name", "A role name is at most 64 characters."));
        changes.name = std::move(clean);
    }
    // Null isn't skipped here as it is for the name: readColor accepts it and its empty optional
    // is assigned, which keeps "no colour" apart from a missing key.
    if (const auto* color = body.if_contains("colorHex")) {
        auto parsed = readColor(*color);
        if (!parsed) return std::unexpected(parsed.error());
        changes.colorHex = std::move(*parsed);
    }
    auto displaySeparately = http::optionalBool(body, "displaySeparately");
    if (!displaySeparately) return std::unexpected(displaySeparately.error());
    changes.displaySeparately = *displaySeparately;
    auto mentionable = http::optionalBool(body, "mentionable");
    if (!mentionable) return std::unexpected(mentionable.error());
    changes.mentionable = *mentionable;
    return changes;
}

std::expected<std::vector<std::int64_t>, ApiError> readIdList(const boost::json::object& body,
                                                              std::string_view field) {
    auto array = http::requireArray(body, field);
    if (!array) return std::unexpected(array.error());
    std::vector<std::int64_t> ids;
    for (const auto& item : **array) {
        const auto id = item.is_string() ? http::idFromString(item.as_string()) : std::nullopt;
        if (!id) return std::unexpected(ApiError::validation(field, "Expected a list of ids."));
        // Ids 7, 3, 7 come out as 7, 3, so callers that depend on order see each id at its first
        // position.
        if (std::ranges::find(ids, *id) == ids.end()) ids.push_back(*id);
    }
    return ids;
}

std::expected<std::vector<OverrideRule>, ApiError> readOverrideRules(const boost::json::object& body) {
    auto array = http::requireArray(body, "overrides");
    if (!array) return std::unexpected(array.error());
    std::vector<OverrideRule> rules;
    for (const auto& item : **array) {
        auto rule = readRule(item);
        if (!rule) return std::unexpected(rule.error());
        // A second rule for a target is an error and is not merged with the first. Everyone rules
        // leave both ids unset, so two of them always count as the same target.
        if (std::ranges::any_of(rules, [&](const OverrideRule& other) { return sameTarget(other, *rule); }))
            return std::unexpected(ApiError::validation("overrides", "A target has at most one rule."));
        rules.push_back(std::move(*rule));
    }
    return rules;
}

}  // namespace parlune::service::servers
