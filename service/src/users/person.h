#pragma once

// Another user as lists show them (friends, requests, conversation members): the public profile and the
// presence others see. Queries of other domains read it with the columns below.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parlune::service::app {
class ServiceRegistry;
}

namespace parlune::service::db {
class Statement;
}

namespace parlune::service::users {

struct Person {
    std::int64_t id = 0;
    std::string username;
    std::string displayName;
    std::optional<std::string> avatarUrl;
    std::string presencePreference;
};

// The columns readPerson() expects, of the users table under the alias given.
std::string personColumns(std::string_view alias);
// Reads the five columns of personColumns() starting at column `first`.
Person readPerson(const db::Statement& row, int first);

// userId, username, displayName, avatarUrl, status (the effective presence).
boost::json::object personJson(const Person& person, const app::ServiceRegistry& services);

}  // namespace parlune::service::users
