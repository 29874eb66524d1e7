/*
 * Builds the error answers that the conversation code returns, each pairing an HTTP status with a
 * stable code and a readable text. Keeping them in one place makes the same refusal look the same
 * wherever it arises.
 */
#include "conversations/conversation_errors.h"

#include "conversations/error_codes.h"
#include "db/api_failure.h"
#include "http/json_util.h"
#include "messages/error_codes.h"

namespace parlune::service::conversations {

namespace verb = boost::beast::http;

http::ApiError conversationNotFound() {
    return {verb::status::not_found,
            std::string(error_code::kConversationNotFound),
            "The conversation was not found.",
            {}};
}

http::ApiError userUnavailable() {
    return {verb::status::not_found,
            std::string(error_code::kUserUnavailable),
            "This user is not available.",
            {}};
}

http::ApiError directMessageBlocked(std::optional<std::int64_t> userId) {
    http::ApiError error{verb::status::forbidden,
                         std::string(error_code::kDirectMessageBlocked),
                         "You cannot write to this user.",
                         {}};
    // Without an id the metadata gets no "userId" key at all, rather than a null one.
    if (userId) error.metadata["userId"] = http::idToString(*userId);
    return error;
}

// Shares its code with the messages domain; only the text, given by the caller, tells the cases
// apart.
http::ApiError notAllowed(std::string message) {
    return {verb::status::forbidden,
            std::string(messages::error_code::kOperationForbidden),
            std::move(message),
            {}};
}

http::ApiError storageFailed(const db::DbError& error) {
    return db::apiFailure("conversations", error);
}

}  // namespace parlune::service::conversations
