/*
 * Checks the permission functions by themselves, without a database or service: what a set of
 * granted names amounts to, and which names are known.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "servers/permissions.h"

namespace parlune::service::servers {
namespace {

struct Case {
    const char* name;
    bool isOwner;
    std::vector<std::string> grants;
    std::vector<std::string_view> expected;
};

TEST(ServerPermissions, OwnersAndAdministratorsHoldEverythingOthersTheirGrantsInOrder) {
    const std::vector<std::string_view> everything(kPermissionNames.begin(), kPermissionNames.end());
    // Results follow the order of kPermissionNames and not that of the grants, so SendMessages,
    // ViewChannel comes back as ViewChannel, SendMessages.
    const Case cases[] = {
        {"owner without roles", true, {}, everything},
        {"administrator role", false, {"Administrator"}, everything},
        {"plain member", false, {"SendMessages", "ViewChannel"}, {"ViewChannel", "SendMessages"}},
        {"duplicate grants from two roles", false, {"Speak", "Speak"}, {"Speak"}},
        {"unknown names are ignored", false, {"Superuser", "Connect"}, {"Connect"}},
        {"no roles at all", false, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(serverPermissions(c.isOwner, c.grants), c.expected) << c.name;
    }
}

TEST(ServerPermissions, TheDefaultRoleGrantsOnlyKnownNames) {
    // Pins the number of permissions, so adding or removing one has to be done here as well.
    EXPECT_EQ(kPermissionNames.size(), 25U);
    for (const auto name : kDefaultEveryonePermissions) EXPECT_TRUE(isPermissionName(name)) << name;
    // Names are matched with their case: the lower-case spelling is unknown.
    EXPECT_FALSE(isPermissionName("administrator"));
}

}  // namespace
}  // namespace parlune::service::servers
