/*
 * Sorts SQLite result codes into constraint failures and the narrower duplicate-key ones.
 */
#include "db/db_error.h"

#include <sqlite3.h>

namespace parlune::service::db {

bool DbError::isConstraintViolation() const {
    // The low byte holds the primary code: 2067 (unique) & 0xff is 19, SQLITE_CONSTRAINT.
    return (code & 0xff) == SQLITE_CONSTRAINT;
}

bool DbError::isUniqueViolation() const {
    return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

}  // namespace parlune::service::db
