#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace parlune::service::http {

// Length in UTF-16 code units, the way the client counts characters, so both sides apply a limit to the
// same texts. Nothing when the text is not valid UTF-8.
std::optional<std::size_t> utf16Length(std::string_view text);

// The text without leading and trailing white space (ASCII blanks and line breaks).
std::string_view trimWhitespace(std::string_view text);

}  // namespace parlune::service::http
