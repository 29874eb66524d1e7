/*
 * Keeps the column list, the reader and the JSON form of a listed user together, so that queries
 * elsewhere can join the users table and get the same result.
 */
#include "users/person.h"

#include "db/statement.h"
#include "http/json_util.h"
#include "users/user_json.h"

namespace parlune::service::users {

// The order is a contract with readPerson(), which reads by position: change both together. The
// alias goes into the SQL as it is, so it must come from code.
std::string personColumns(std::string_view alias) {
    const std::string a(alias);
    return a + ".id, " + a + ".username, " + a + ".display_name, " + a + ".avatar_url, " + a +
           ".presence_preference";
}

Person readPerson(const db::Statement& row, int first) {
    return Person{row.columnInt64(first), row.columnText(first + 1), row.columnText(first + 2),
                  row.columnOptionalText(first + 3), row.columnText(first + 4)};
}

boost::json::object personJson(const Person& person, const app::ServiceRegistry& services) {
    return {
        {"userId", http::idToString(person.id)},
        {"username", person.username},
        {"displayName", person.displayName},
        {"avatarUrl", http::nullableText(person.avatarUrl)},
        {"status", effectivePresence(person.id, person.presencePreference, services)},
    };
}

}  // namespace parlune::service::users
