#pragma once

#include <expected>
#include <string_view>

#include "http/api_error.h"
#include "http/response.h"

namespace parlune::service::http {

// A request body taken piece by piece as it arrives, for a route that must judge the start of a body
// before the rest is sent (an upload whose credentials come ahead of the file). Only what the sink keeps
// stays in memory.
class BodySink {
  public:
    // Dropped without finish(): the body never arrived whole, so whatever was begun is undone.
    virtual ~BodySink() = default;

    // The next piece of the body. An error is the answer, and the rest of the body is not read.
    virtual std::expected<void, ApiError> write(std::string_view piece) = 0;
    // The whole body has arrived.
    virtual std::expected<Response, ApiError> finish() = 0;
};

}  // namespace parlune::service::http
