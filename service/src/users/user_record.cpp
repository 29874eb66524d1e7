/*
 * Accepts exactly the four presence constants; the comparison is case-sensitive, so "Online"
 * fails.
 */
#include "users/user_record.h"

namespace parlune::service::users {

bool isPresence(std::string_view value) {
    return value == kOnline || value == kIdle || value == kDoNotDisturb || value == kOffline;
}

}  // namespace parlune::service::users
