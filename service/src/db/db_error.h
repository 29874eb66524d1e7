#pragma once

#include <string>

namespace parlune::service::db {

struct DbError {
    int code = 0;  // SQLite primary or extended result code; 0 for errors raised by this layer
    std::string message;

    // UNIQUE / PRIMARY KEY violations, which handlers usually turn into a "taken" answer.
    [[nodiscard]] bool isConstraintViolation() const;
    [[nodiscard]] bool isUniqueViolation() const;
};

}  // namespace parlune::service::db
