#pragma once

#include <boost/json/object.hpp>
#include <expected>
#include <string>

#include "http/api_error.h"

namespace parlune::service::messages {

// The trimmed `content` of a message being sent or edited: at most 4000 characters as the client counts
// them, mention tokens kept as written. It may be empty (or absent) only when `mayBeEmpty`, i.e. the
// message carries files.
std::expected<std::string, http::ApiError> readContent(const boost::json::object& body, bool mayBeEmpty);

}  // namespace parlune::service::messages
