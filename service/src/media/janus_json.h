#pragma once

// Lenient readers for Janus's messages: a member that is missing or of another type reads as absent.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parlune::service::media::janus_json {

inline const boost::json::object* objectAt(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value != nullptr ? value->if_object() : nullptr;
}

inline std::string textAt(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value != nullptr && value->is_string() ? std::string(value->get_string()) : std::string();
}

// Janus's session and handle ids: positive integers up to 2^53.
inline std::optional<std::uint64_t> idAt(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (value == nullptr) return std::nullopt;
    if (value->is_uint64()) return value->get_uint64();
    if (value->is_int64() && value->get_int64() > 0) return static_cast<std::uint64_t>(value->get_int64());
    return std::nullopt;
}

// The VideoRoom's own part of a reply or event: plugindata.data.
inline const boost::json::object* pluginData(const boost::json::object& message) {
    const auto* plugin = objectAt(message, "plugindata");
    return plugin != nullptr ? objectAt(*plugin, "data") : nullptr;
}

}  // namespace parlune::service::media::janus_json
