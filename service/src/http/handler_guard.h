#pragma once

#include <exception>
#include <expected>
#include <iostream>
#include <string_view>
#include <utility>

#include "http/api_error.h"

namespace parlune::service::http {

// Runs route code. An exception becomes a 500 whose body says nothing of the cause; the cause is logged.
template <typename Value, typename Step>
std::expected<Value, ApiError> guardHandler(std::string_view path, Step&& step) {
    try {
        return std::forward<Step>(step)();
    } catch (const std::exception& error) {
        std::cerr << "[http] handler of " << path << " failed: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "[http] handler of " << path << " failed\n";
    }
    return std::unexpected(ApiError::internal());
}

}  // namespace parlune::service::http
