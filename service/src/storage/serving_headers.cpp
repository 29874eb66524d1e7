/*
 * Builds the response headers for stored content whose type and name may be arbitrary text. The
 * media type is checked against a strict grammar, and its bare lower-cased form is looked up in a
 * fixed list to choose between inline and attachment. The file name is decoded, cleaned and then
 * written twice, as plain ASCII and percent-encoded. The functions share no mutable state, but the
 * two name encoders rely on the cleaning having run first.
 */
#include "storage/serving_headers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace parlune::service::storage {

namespace {

constexpr std::size_t kMaxMediaType = 255;
constexpr std::size_t kMaxFileNameBytes = 255;
constexpr std::string_view kFallbackName = "file";

// Compared with the result of essence(), so entries must be lower case and carry no parameters.
constexpr std::array kInlineTypes = {
    std::string_view("image/png"),  std::string_view("image/jpeg"), std::string_view("image/gif"),
    std::string_view("image/webp"), std::string_view("image/avif"), std::string_view("image/bmp"),
    std::string_view("audio/mpeg"), std::string_view("audio/ogg"),  std::string_view("audio/wav"),
    std::string_view("audio/webm"), std::string_view("audio/mp4"),  std::string_view("audio/aac"),
    std::string_view("audio/flac"), std::string_view("video/mp4"),  std::string_view("video/webm"),
    std::string_view("video/ogg"),
};

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isTokenChar(char c) {
    return isAlnum(c) || std::string_view("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, isTokenChar);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool isValidParameter(std::string_view parameter) {
    const std::size_t equals = parameter.find('=');
    if (equals == std::string_view::npos || !isToken(parameter.substr(0, equals))) return false;
    const std::string_view value = parameter.substr(equals + 1);
    // The size test keeps a lone quote from counting as both the opening and the closing one. An
    // empty quoted value is accepted, while an empty bare value fails as a token.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        const std::string_view inner = value.substr(1, value.size() - 2);
        // Refusing quotes and backslashes inside means that no escape sequences need to be
        // understood here.
        return std::ranges::none_of(inner, [](char c) { return c == '"' || c == '\\'; });
    }
    return isToken(value);
}

// "type/subtype" lower-cased, without parameters.
std::string essence(std::string_view contentType) {
    // Without a ';' find() gives npos and substr() takes the whole text. " Image/PNG ; a=1"
    // becomes "image/png".
    std::string out(trimmed(contentType.substr(0, contentType.find(';'))));
    std::ranges::transform(out, out.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

// One UTF-8 sequence at text[pos], or nullopt for an invalid one (overlong, surrogate, truncated).
std::optional<std::pair<char32_t, std::size_t>> decodeUtf8(std::string_view text, std::size_t pos) {
    // The caller must pass a pos below text.size(). The second part of the result is the number of
    // bytes to advance.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return std::pair{static_cast<char32_t>(lead), std::size_t{1}};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length, its low bits the start of the value, and each
    // continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2, value = lead & 0x1FU, minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3, value = lead & 0x0FU, minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4, value = lead & 0x07U, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0U) != 0x80U) return std::nullopt;
        value = (value << 6U) | (next & 0x3FU);
    }
    // The minimum catches values written longer than needed: C0 AF decodes to 0x2F, which is below
    // 0x80, so a slash can't be smuggled in as two bytes.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return std::pair{value, length};
}

bool isHiddenOrControl(char32_t c) {
    // Besides the control ranges, these are the left-to-right and right-to-left marks, the
    // embeddings and overrides, the isolates, and the byte order mark.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The name as it may be shown: valid UTF-8, no controls, no direction overrides, no quotes, no path
// separators, trimmed, at most kMaxFileNameBytes bytes.
std::string cleanFileName(std::string_view fileName) {
    std::string out;
    for (std::size_t pos = 0; pos < fileName.size();) {
        const auto decoded = decodeUtf8(fileName, pos);
        // An invalid byte is skipped alone and decoding resumes at the next one, so a truncated E2
        // 82 turns into two underscores.
        const std::size_t length = decoded ? decoded->second : 1;
        std::string_view piece = fileName.substr(pos, length);
        pos += length;
        if (!decoded || piece == "/" || piece == "\\") {
            piece = "_";
        } else if (isHiddenOrControl(decoded->first) || piece == "\"") {
            continue;
        }
        // Pieces are added whole, so the limit never splits a character: with 254 bytes kept, a
        // two-byte character ends the name there.
        if (out.size() + piece.size() > kMaxFileNameBytes) break;
        out += piece;
    }
    // Trimming comes last because dropped characters can leave blanks at the edges. A name with
    // nothing left, such as one made of control characters, becomes the fallback.
    const std::string_view kept = trimmed(out);
    return kept.empty() ? std::string(kFallbackName) : std::string(kept);
}

bool isAttrChar(char c) {
    // Unlike the token set, this leaves out '*', '\'' and '%', which have a meaning of their own
    // in the filename* syntax.
    return isAlnum(c) || std::string_view("!#$&+-.^_`|~").contains(c);
}

std::string percentEncoded(std::string_view text) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (isAttrChar(c)) {
            out += c;
            continue;
        }
        // The unsigned conversion matters where char is signed: a byte such as 0xC3 would
        // otherwise be negative and index outside the digit table. C3 A9 is written as "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4U];
        out += kHex[byte & 0x0FU];
    }
    return out;
}

// For clients without filename*: printable ASCII only, and no '%' that some would decode.
std::string asciiFallback(std::string_view cleanName) {
    std::string out;
    // Works byte by byte, so a two-byte character becomes two underscores. Quotes and backslashes
    // pass through, which is why the input must already be cleaned.
    for (const char c : cleanName) {
        const auto byte = static_cast<unsigned char>(c);
        out += (byte >= 0x20 && byte < 0x7F && c != '%') ? c : '_';
    }
    return out;
}

}  // namespace

bool isValidMediaType(std::string_view contentType) {
    if (contentType.empty() || contentType.size() > kMaxMediaType) return false;
    // Line breaks are refused here, before any parsing, so an accepted value can't start a new
    // header line. Tabs are let through as blanks.
    if (std::ranges::any_of(contentType, [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && c != '\t') || byte >= 0x7F;
        })) {
        return false;
    }
    std::size_t end = contentType.find(';');
    const std::string_view type = trimmed(contentType.substr(0, end));
    const std::size_t slash = type.find('/');
    if (slash == std::string_view::npos || !isToken(type.substr(0, slash)) ||
        !isToken(type.substr(slash + 1))) {
        return false;
    }
    // Each round checks the text between two semicolons. For the last parameter, end is npos and
    // the count end - start is huge, which substr() cuts to what remains. A trailing ';' leaves an
    // empty parameter and fails.
    while (end != std::string_view::npos) {
        const std::size_t start = end + 1;
        end = contentType.find(';', start);
        if (!isValidParameter(trimmed(contentType.substr(start, end - start)))) return false;
    }
    return true;
}

bool isSafeInline(std::string_view contentType) {
    return isValidMediaType(contentType) &&
           std::ranges::find(kInlineTypes, essence(contentType)) != kInlineTypes.end();
}

std::string contentDispositionFor(std::string_view fileName, bool asInline) {
    // Both forms are made from the same cleaned name. "a/ü.png" is cleaned to "a_ü.png", giving
    // filename "a___.png" and filename* "a_%C3%BC.png".
    const std::string name = cleanFileName(fileName);
    return std::string(asInline ? "inline" : "attachment") + "; filename=\"" + asciiFallback(name) +
           "\"; filename*=UTF-8''" + percentEncoded(name);
}

std::vector<std::pair<std::string, std::string>> servingHeaders(std::string_view contentType,
                                                                std::string_view fileName) {
    // An invalid type is replaced by the generic binary one and also forces a download, so the two
    // headers can't disagree about it.
    const bool valid = isValidMediaType(contentType);
    return {
        {"Content-Type", valid ? std::string(trimmed(contentType)) : std::string("application/octet-stream")},
        {"Content-Disposition", contentDispositionFor(fileName, valid && isSafeInline(contentType))},
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; sandbox"},
    };
}

}  // namespace parlune::service::storage
