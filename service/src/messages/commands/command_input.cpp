/*
 * Splits a typed command line into a name and positional option values, and checks both against
 * the chosen command. The text is trimmed and consumed from the left as views, and only the
 * accepted pieces are copied into the result. The first rule broken ends the parse with a 400 and
 * its own error code.
 */
#include "messages/commands/command_input.h"

#include <algorithm>
#include <cctype>

#include "http/text.h"
#include "messages/error_codes.h"

namespace parlune::service::messages {
namespace {

namespace verb = boost::beast::http;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first word of `text` and what follows it, trimmed.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
    // Without a blank the word is the whole text and the remainder is empty. Both views point into
    // the caller's text and must not outlive it.
    const auto end = std::ranges::find_if(text, isBlank) - text.begin();
    return {text.substr(0, end), http::trimWhitespace(text.substr(end))};
}

http::ApiError commandError(std::string_view code, std::string message, boost::json::object metadata = {}) {
    return {verb::status::bad_request, std::string(code), std::move(message), std::move(metadata)};
}

}  // namespace

std::expected<CommandInput, http::ApiError> parseCommandInput(std::string_view rawInput,
                                                              const CommandDefinition& command) {
    const auto text = http::trimWhitespace(rawInput);
    if (!text.starts_with('/'))
        return std::unexpected(
            commandError(error_code::kCommandFormatInvalid, "A command starts with \"/\"."));
    auto [word, rest] = splitWord(text.substr(1));
    // "/ roll" ends up here, since the word directly after the slash is empty.
    if (word.empty())
        return std::unexpected(
            commandError(error_code::kCommandFormatInvalid, "A command needs a name after \"/\"."));
    CommandInput input;
    input.name.reserve(word.size());
    // The cast is needed because tolower is undefined for negative char values. Only the typed
    // name is lowered, so a command whose stored name has capitals would not match.
    for (const char c : word)
        input.name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (input.name != command.name) {
        return std::unexpected(commandError(error_code::kCommandNameMismatch,
                                            "The command typed is not the one chosen.",
                                            {{"expected", command.name}}));
    }
    for (std::size_t i = 0; i < command.options.size() && !rest.empty(); ++i) {
        // With two options, "a b c" gives "a" and "b c". A command without options never enters
        // the loop, so any text after its name is ignored.
        if (i + 1 == command.options.size()) {
            input.values.emplace_back(rest);
            break;
        }
        auto [value, after] = splitWord(rest);
        input.values.emplace_back(value);
        rest = after;
    }
    // Values fill positions from the left, so only trailing options can be missing, and the first
    // required one among them is reported.
    for (std::size_t i = input.values.size(); i < command.options.size(); ++i) {
        if (command.options[i].required) {
            return std::unexpected(commandError(error_code::kCommandValidationFailed,
                                                "The option " + command.options[i].name + " is required.",
                                                {{"option", command.options[i].name}}));
        }
    }
    return input;
}

}  // namespace parlune::service::messages
