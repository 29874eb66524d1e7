/*
 * Reads and checks the text of a message from a request body. The field is taken as optional or
 * required, trimmed, then tested for emptiness, valid encoding and length, and the first failed
 * test decides the error returned.
 */
#include "messages/message_content.h"

#include "http/json_util.h"
#include "http/text.h"
#include "messages/error_codes.h"

namespace parlune::service::messages {
namespace {

namespace verb = boost::beast::http;

// Counted as the client counts characters (UTF-16 code units).
constexpr std::size_t kMaxContentLength = 4000;

http::ApiError contentError(std::string_view code, std::string message) {
    return {verb::status::bad_request, std::string(code), std::move(message), {{"field", "content"}}};
}

}  // namespace

std::expected<std::string, http::ApiError> readContent(const boost::json::object& body, bool mayBeEmpty) {
    std::string text;
    if (mayBeEmpty) {
        auto content = http::optionalString(body, "content");
        if (!content) return std::unexpected(content.error());
        // An absent field becomes empty text, so both cases take the same path below.
        text = content->value_or(std::string());
    } else {
        auto content = http::requireString(body, "content");
        if (!content) return std::unexpected(content.error());
        text = std::move(*content);
    }
    // Trimming comes first, so whitespace alone counts as empty and surrounding whitespace doesn't
    // use up the limit.
    std::string trimmed(http::trimWhitespace(text));
    if (trimmed.empty() && !mayBeEmpty)
        return std::unexpected(contentError(error_code::kContentRequired, "A message needs some text."));
    const auto length = http::utf16Length(trimmed);
    if (!length)
        return std::unexpected(contentError(error_code::kContentInvalid, "The message is not valid text."));
    // A character outside the basic plane, such as most emoji, counts as two units: 2000 of them
    // fit exactly, 2001 make 4002 and are refused.
    if (*length > kMaxContentLength) {
        auto error = contentError(error_code::kContentInvalid, "A message is at most 4000 characters.");
        error.metadata["maxLength"] = kMaxContentLength;
        return std::unexpected(std::move(error));
    }
    return trimmed;
}

}  // namespace parlune::service::messages
