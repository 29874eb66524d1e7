/*
 * Translates between JSON bodies and C++ values for handlers: times, ids and typed fields. The
 * parsers return nothing on bad input, while the field accessors return a validation error ready
 * to send. Those accessors share one lookup that treats null as absent, and then check the type
 * without converting, so the text "5" is not taken as a number.
 */
#include "http/json_util.h"

#include <boost/json/array.hpp>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>

namespace parlune::service::http {
namespace {

using namespace std::chrono;

// Reads exactly `count` digits, with no sign or space allowed. The position moves only on success,
// but `out` may hold a partial value after a failure. "09" gives 0, then 0 * 10 + 9 = 9.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool expectChar(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

ApiError wrongType(std::string_view field, std::string_view expected) {
    return ApiError::validation(
        field, "The field \"" + std::string(field) + "\" must be " + std::string(expected) + ".");
}

ApiError missing(std::string_view field) {
    return ApiError::validation(field, "The field \"" + std::string(field) + "\" is required.");
}

// Returns a pointer into the body, or null when the field is absent or JSON null, so callers need
// no separate null check.
const boost::json::value* present(const boost::json::object& body, std::string_view field) {
    const auto* value = body.if_contains(field);
    return (value == nullptr || value->is_null()) ? nullptr : value;
}

}  // namespace

std::string formatIsoTime(system_clock::time_point time) {
    const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
    auto seconds = static_cast<std::time_t>(millis / 1000);
    auto fraction = millis % 1000;
    // Division rounds toward zero, so times before 1970 leave a negative remainder. For -250 ms,
    // seconds is 0 and the fraction -250; this makes them -1 and 750, which prints as
    // 1969-12-31T23:59:59.750Z.
    if (fraction < 0) {
        fraction += 1000;
        --seconds;
    }
    std::tm parts{};
    // gmtime_r fills our own struct; plain gmtime shares one between threads.
    gmtime_r(&seconds, &parts);
    char buffer[32];
    const auto length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts);
    std::string text(buffer, length);
    char millisText[8];
    std::snprintf(millisText, sizeof millisText, ".%03dZ", static_cast<int>(fraction));
    return text + millisText;
}

// Walks the text once from left to right, with each step starting where the last one stopped.
// Ranges are checked only at the end, when all the parts are known.
std::optional<system_clock::time_point> parseIsoTime(std::string_view text) {
    std::size_t pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!readDigits(text, pos, 4, year) || !expectChar(text, pos, '-') || !readDigits(text, pos, 2, month) ||
        !expectChar(text, pos, '-') || !readDigits(text, pos, 2, day) || !expectChar(text, pos, 'T') ||
        !readDigits(text, pos, 2, hour) || !expectChar(text, pos, ':') || !readDigits(text, pos, 2, minute) ||
        !expectChar(text, pos, ':') || !readDigits(text, pos, 2, second)) {
        return std::nullopt;
    }
    milliseconds fraction{0};
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        // Each digit is worth a tenth of the one before: ".25" gives 200 + 50 = 250 ms. After the
        // third digit the scale is 0, so ".1239" is cut to 123 ms and a long fraction cannot
        // overflow.
        int scale = 100;
        std::int64_t ms = 0;
        const auto start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            ms += static_cast<std::int64_t>(text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        // A dot with no digit after it is refused.
        if (pos == start) return std::nullopt;
        fraction = milliseconds(ms);
    }
    minutes offset{0};
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int offsetHours = 0;
        int offsetMinutes = 0;
        if (!readDigits(text, pos, 2, offsetHours) || !expectChar(text, pos, ':') ||
            !readDigits(text, pos, 2, offsetMinutes)) {
            return std::nullopt;
        }
        // The sign covers hours and minutes alike: "-03:30" is -(3 * 60 + 30) = -210 minutes.
        offset = minutes(sign * (offsetHours * 60 + offsetMinutes));
    } else {
        // A time without a zone is refused, since it does not name one instant.
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years, so February 30 fails here. Second 60 is let through
    // for leap seconds and rolls over: 23:59:60 becomes midnight of the next day.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    // The offset is how far local time runs ahead of UTC, so it is subtracted: 10:00+02:00 is
    // 08:00 UTC.
    return sys_days(date) + hours(hour) + minutes(minute) + std::chrono::seconds(second) + fraction - offset;
}

boost::json::value nullableText(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return boost::json::string(*text);
}

boost::json::value nullableId(const std::optional<std::int64_t>& id) {
    if (!id) return nullptr;
    return boost::json::value(idToString(*id));
}

namespace {

// 32 digits and 4 hyphens.
constexpr std::size_t kIdLength = 36;
constexpr bool isIdHyphenAt(std::size_t index) {
    return index == 8 || index == 13 || index == 18 || index == 23;
}

}  // namespace

// Fills the text from the right, four bits per digit, stepping over the hyphens. The 64 bits are
// used up after 16 digits, so the rest come out as zeros: 255 gives
// "00000000-0000-0000-0000-0000000000ff".
std::string idToString(std::int64_t id) {
    constexpr std::string_view digits = "0123456789abcdef";
    // Unsigned, so that the shift below brings in zeros whatever the sign.
    auto value = static_cast<std::uint64_t>(id);
    std::string text(kIdLength, '0');
    for (std::size_t index = kIdLength; index-- > 0;) {
        if (isIdHyphenAt(index)) {
            text[index] = '-';
        } else {
            text[index] = digits[value & 0xF];
            value >>= 4;
        }
    }
    return text;
}

std::optional<std::int64_t> idFromString(std::string_view text) {
    if (text.size() != kIdLength) return std::nullopt;
    std::uint64_t value = 0;
    std::size_t digitsRead = 0;
    for (std::size_t index = 0; index < kIdLength; ++index) {
        const char c = text[index];
        if (isIdHyphenAt(index)) {
            if (c != '-') return std::nullopt;
            continue;
        }
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            // Upper-case digits end up here as well.
            return std::nullopt;
        }
        // The first 16 digits are the unused high half: always zero.
        if (digitsRead++ < 16) {
            if (digit != 0) return std::nullopt;
            continue;
        }
        // Only the last 16 digits reach this line, and they fill the 64 bits exactly, so no bit is
        // shifted out. A final "1a" gives 1, then 16 + 10 = 26.
        value = (value << 4) | digit;
    }
    // Only positive ids are read back: zero is refused, and so is a value above the signed
    // maximum, which the cast would turn negative.
    if (value == 0 || value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

namespace {

// The library keeps whole numbers as signed or unsigned, so both kinds are tried, and an unsigned
// one must fit before the cast. A number written as 5.0 is stored as a double and refused.
bool readInt64(const boost::json::value& value, std::int64_t& out) {
    if (value.is_int64()) {
        out = value.get_int64();
        return true;
    }
    if (value.is_uint64() &&
        value.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        out = static_cast<std::int64_t>(value.get_uint64());
        return true;
    }
    return false;
}

}  // namespace

// An empty string counts as present and passes; limits on the content are left to the caller.
std::expected<std::string, ApiError> requireString(const boost::json::object& body, std::string_view field) {
    const auto* value = present(body, field);
    if (value == nullptr) return std::unexpected(missing(field));
    if (!value->is_string()) return std::unexpected(wrongType(field, "a string"));
    return std::string(value->get_string());
}

// There are three outcomes to tell apart: an error for a wrong type, success with an empty
// optional for an absent or null field, and success with the text.
std::expected<std::optional<std::string>, ApiError> optionalString(const boost::json::object& body,
                                                                   std::string_view field) {
    const auto* value = present(body, field);
    if (value == nullptr) return std::optional<std::string>{};
    if (!value->is_string()) return std::unexpected(wrongType(field, "a string"));
    return std::optional<std::string>(std::string(value->get_string()));
}

std::expected<std::int64_t, ApiError> requireInt64(const boost::json::object& body, std::string_view field) {
    const auto* value = present(body, field);
    if (value == nullptr) return std::unexpected(missing(field));
    std::int64_t number = 0;
    if (!readInt64(*value, number)) return std::unexpected(wrongType(field, "a whole number"));
    return number;
}

std::expected<std::optional<std::int64_t>, ApiError> optionalInt64(const boost::json::object& body,
                                                                   std::string_view field) {
    const auto* value = present(body, field);
    if (value == nullptr) return std::optional<std::int64_t>{};
    std::int64_t number = 0;
    if (!readInt64(*value, number)) return std::unexpected(wrongType(field, "a whole number"));
    return std::optional<std::int64_t>(number);
}

std::expected<bool, ApiError> requireBool(const boost::json::object& body, std::string_view field) {
    const auto* value = present(body, field);
    if (value == nullptr) return std::unexpected(missing(field));
    if (!value->is_bool()) return std::unexpected(wrongType(field, "true or false"));
    return value->get_bool();
}

// An absent field stays distinct from false, so test the optional itself before reading its value.
std::expected<std::optional<bool>, ApiError> optionalBool(const boost::json::object& body,
                                                          std::string_view field) {
    const auto* value = present(body, field);
    if (value == nullptr) return std::optional<bool>{};
    if (!value->is_bool()) return std::unexpected(wrongType(field, "true or false"));
    return std::optional<bool>(value->get_bool());
}

// On success the pointer is not null, but it points into `body`: use it only while that object
// lives and is unchanged. The elements are not checked here.
std::expected<const boost::json::array*, ApiError> requireArray(const boost::json::object& body,
                                                                std::string_view field) {
    const auto* value = present(body, field);
    if (value == nullptr) return std::unexpected(missing(field));
    if (!value->is_array()) return std::unexpected(wrongType(field, "a list"));
    return &value->get_array();
}

}  // namespace parlune::service::http
