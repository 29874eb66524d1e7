#pragma once

#include <string_view>

// The dotted codes of failed authentication requests. The client translates exactly these strings, so
// they must never be renamed.
namespace parlune::service::auth::error_code {

inline constexpr std::string_view kAuthenticationRequired = "auth.authentication_required";
inline constexpr std::string_view kCredentialRequired = "auth.credential_required";
inline constexpr std::string_view kEmailInvalid = "auth.email_invalid";
inline constexpr std::string_view kEmailTaken = "auth.email_taken";
inline constexpr std::string_view kHandoffCodeInvalid = "auth.handoff_code_invalid";
inline constexpr std::string_view kHandoffCodeRequired = "auth.handoff_code_required";
inline constexpr std::string_view kInvalidCredentials = "auth.invalid_credentials";
inline constexpr std::string_view kLegalDocumentsRequired = "auth.legal_documents_required";
inline constexpr std::string_view kPlatformBanned = "auth.platform_banned";
inline constexpr std::string_view kRefreshBotUnsupported = "auth.refresh_bot_unsupported";
inline constexpr std::string_view kRefreshTokenInvalid = "auth.refresh_token_invalid";
inline constexpr std::string_view kSessionUserUnavailable = "auth.session_user_unavailable";
inline constexpr std::string_view kUsernameInvalid = "auth.username_invalid";
inline constexpr std::string_view kUsernameTaken = "auth.username_taken";
// 503 while the service stops; the client shows its generic text.
inline constexpr std::string_view kShuttingDown = "auth.shutting_down";

// Answered with metadata.retryAfterSeconds.
inline constexpr std::string_view kRateLimited = "common.rate_limited";

}  // namespace parlune::service::auth::error_code
