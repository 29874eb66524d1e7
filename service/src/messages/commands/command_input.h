#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "http/api_error.h"
#include "messages/message_repository.h"

namespace parlune::service::messages {

// A slash command as typed: "/name" and the option values after it.
struct CommandInput {
    std::string name;                 // lower-cased
    std::vector<std::string> values;  // by option position; only the options given
};

// Reads `rawInput` against `command`: "/" and a word, which must be the command's name, then the options
// as positional words, the last option taking the rest of the line. A missing required option is an
// error naming it.
std::expected<CommandInput, http::ApiError> parseCommandInput(std::string_view rawInput,
                                                              const CommandDefinition& command);

}  // namespace parlune::service::messages
