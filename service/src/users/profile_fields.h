#pragma once

// The limits of the texts a user writes about themselves and others, counted as the client counts
// characters (UTF-16 code units) after trimming.

#include <boost/json/object.hpp>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "http/api_error.h"
#include "users/user_record.h"

namespace parlune::service::users {

inline constexpr std::size_t kMaxDisplayNameLength = 64;
inline constexpr std::size_t kMaxPronounsLength = 32;
inline constexpr std::size_t kMaxAboutMeLength = 1000;
inline constexpr std::size_t kMaxNoteLength = 512;

// The trimmed text when it is valid UTF-8 without NUL characters and at most `maxLength` long; a
// validation error on `field` otherwise. An empty result is the caller's to judge.
std::expected<std::string, http::ApiError> trimmedText(std::string_view field, std::string_view text,
                                                       std::size_t maxLength);

// A display name: trimmed, 1 to 64 characters.
std::expected<std::string, http::ApiError> validateDisplayName(std::string_view text);

// The members of a profile update (displayName, aboutMe, clearAboutMe, pronouns, clearPronouns,
// allowDirectMessagesFromNonFriends, status), each checked; other members are ignored. A blank aboutMe
// or pronouns clears it, as the clear flags do.
std::expected<ProfileChanges, http::ApiError> parseProfileChanges(const boost::json::object& body);

}  // namespace parlune::service::users
