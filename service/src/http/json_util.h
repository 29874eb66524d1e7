#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "http/api_error.h"

namespace parlune::service::http {

// ISO-8601 UTC with milliseconds: "2026-03-01T09:15:00.250Z".
std::string formatIsoTime(std::chrono::system_clock::time_point time);
// Accepts "YYYY-MM-DDTHH:MM:SS[.fff]Z" or with a "+HH:MM"/"-HH:MM" offset.
std::optional<std::chrono::system_clock::time_point> parseIsoTime(std::string_view text);

// A text that may be absent: the JSON null when it is.
boost::json::value nullableText(const std::optional<std::string>& text);

// Ids travel as strings of 36 lower-case hexadecimal digits and hyphens (8-4-4-4-12), the shape clients
// expect of every id (mention tokens in message text are matched by it). The rows' integer keys are
// written as 32 hexadecimal digits; only that exact spelling is read back, so one id has one text (hub
// group names are built from it).
std::string idToString(std::int64_t id);
std::optional<std::int64_t> idFromString(std::string_view text);
// An id that may be absent: the JSON null when it is.
boost::json::value nullableId(const std::optional<std::int64_t>& id);

// Field accessors of a JSON body: a missing or mistyped field answers a validation error naming it.
std::expected<std::string, ApiError> requireString(const boost::json::object& body, std::string_view field);
std::expected<std::optional<std::string>, ApiError> optionalString(const boost::json::object& body,
                                                                   std::string_view field);
std::expected<std::int64_t, ApiError> requireInt64(const boost::json::object& body, std::string_view field);
std::expected<std::optional<std::int64_t>, ApiError> optionalInt64(const boost::json::object& body,
                                                                   std::string_view field);
std::expected<bool, ApiError> requireBool(const boost::json::object& body, std::string_view field);
std::expected<std::optional<bool>, ApiError> optionalBool(const boost::json::object& body,
                                                          std::string_view field);
std::expected<const boost::json::array*, ApiError> requireArray(const boost::json::object& body,
                                                                std::string_view field);

}  // namespace parlune::service::http
