/*
 * Turns a storage error into one tagged stderr line and a plain internal error without details.
 */
#include "db/api_failure.h"

#include <iostream>

namespace parlune::service::db {

http::ApiError apiFailure(std::string_view area, const DbError& error) {
    std::cerr << '[' << area << "] storage failed: " << error.message << " (" << error.code << ")\n";
    return http::ApiError::internal();
}

}  // namespace parlune::service::db
