// The shared permission case table, each case built in a real database and read back through the
// routes the client calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "full_service_test_support.h"
#include "http/json_util.h"
#include "servers/channel_access.h"
#include "servers/channel_repository.h"
#include "servers/member_repository.h"
#include "servers/override_repository.h"
#include "servers/role_repository.h"
#include "servers/server_repository.h"

namespace parlune::service::testkit {
namespace {

using boost::beast::http::verb;
namespace json = boost::json;

// PARLUNE_SHARED_FIXTURES comes from the build and names a directory. If the file is missing, the
// text is empty and json::parse throws, so the test cannot pass without its cases. The array is
// returned by value because the parsed document ends with the statement.
json::array loadCases() {
    std::ifstream file(std::string(PARLUNE_SHARED_FIXTURES) + "/permission-cases.json");
    std::stringstream text;
    text << file.rdbuf();
    return json::parse(text.str()).at("cases").as_array();
}

// Keeps the order, so the expected lists in the case file must be written in the order the service
// answers.
std::vector<std::string> names(const json::value& array) {
    std::vector<std::string> result;
    for (const auto& item : array.as_array()) result.emplace_back(item.as_string());
    return result;
}

// Turns views into strings, so that lists from the C++ interface compare with those from JSON.
std::vector<std::string> names(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

// Builds one case: an owner's server, the member under test (the owner in owner cases), the roles,
// and a channel inside a category, each carrying the case's rules.
class PermissionCase {
  public:
    // The order of the steps matters: membership comes before roles are given to the member, and
    // the roles come before the rules that name them. An ASSERT failing in a build step leaves
    // only that step, so the caller has to check for fatal failures after construction.
    PermissionCase(FullService& service, const json::object& setup) : service_(service), setup_(setup) {
        owner_ = service.signUp("owner");
        const bool isOwner = setup.at("owner").as_bool();
        // In an owner case both names stand for one account. Creating the server has already made
        // it a member, so it is not added again.
        subject_ = isOwner ? owner_ : service.signUp("member");
        const auto created =
            service.callJson(verb::post, "/api/servers", owner_.accessToken, json::object{{"name", "Cases"}});
        serverId_ = http::idFromString(std::string(created.json().at("id").as_string())).value();
        if (!isOwner)
            expectOk(service.repository<servers::ServerRepository>()->addMember(serverId_, userId()));
        buildRoles();
        buildSurfaces();
    }

    [[nodiscard]] std::int64_t userId() const { return http::idFromString(subject_.id).value(); }
    [[nodiscard]] std::string serverId() const { return http::idToString(serverId_); }
    [[nodiscard]] std::int64_t channelId() const { return channelId_; }
    [[nodiscard]] const std::string& token() const { return subject_.accessToken; }

  private:
    // A static void function, as the ASSERT macros require. It takes any result with has_value()
    // and an error message, whatever value the result carries.
    template <typename T>
    static void expectOk(const T& result) {
        ASSERT_TRUE(result.has_value()) << result.error().message;
    }

    void buildRoles() {
        auto roles = service_.repository<servers::RoleRepository>();
        auto existing = service_.repository<servers::MemberRepository>()->roles(serverId_);
        // A new server has a single role, the built-in one. That is why front() below is the role
        // everybody has.
        ASSERT_TRUE(existing && existing->size() == 1U);
        servers::RoleChanges everyone;
        everyone.permissions = names(setup_.at("everyone"));
        expectOk(roles->update(existing->front().id, everyone));

        // The case file gives each role a position, but the repository takes a complete order. The
        // pairs are collected first and turned into that order once every role exists.
        std::vector<std::pair<std::int64_t, std::int64_t>> byPosition;  // position, id
        std::vector<std::int64_t> held;
        for (const auto& value : setup_.at("roles").as_array()) {
            const auto& wanted = value.as_object();
            const auto name = std::string(wanted.at("name").as_string());
            auto role = roles->create(serverId_, name);
            ASSERT_TRUE(role.has_value());
            servers::RoleChanges changes;
            changes.permissions = names(wanted.at("permissions"));
            expectOk(roles->update(role->id, changes));
            roleIds_[name] = role->id;
            byPosition.emplace_back(wanted.at("position").as_int64(), role->id);
            // Roles that are not held are created too, so a case can show that their grants and
            // rules do not reach the member.
            if (wanted.at("held").as_bool()) held.push_back(role->id);
        }
        // Highest position first, as reorder() wants it. Positions 1 and 3 with ids 10 and 11
        // become (3, 11), (1, 10), so the order passed on is 11, 10. The built-in role is not part
        // of it.
        std::ranges::sort(byPosition, std::greater{});
        std::vector<std::int64_t> order;
        for (const auto& [position, id] : byPosition) order.push_back(id);
        expectOk(roles->reorder(serverId_, order));
        expectOk(roles->setMemberRoles(serverId_, userId(), held));
    }

    // Uses a category and channel of its own beside the ones a new server starts with, so the
    // case's rules apply to this channel alone.
    void buildSurfaces() {
        auto channels = service_.repository<servers::ChannelRepository>();
        auto category = channels->createCategory(serverId_, "Case", 9);
        ASSERT_TRUE(category.has_value());
        auto channel = channels->createChannel({serverId_, category->id, "case", "text", std::nullopt, 0});
        ASSERT_TRUE(channel.has_value());
        channelId_ = channel->id;
        auto overrides = service_.repository<servers::OverrideRepository>();
        // The category's rules and the channel's are stored separately, so a case can set one
        // against the other.
        expectOk(overrides->replace(serverId_, servers::OverrideSurface::category, category->id,
                                    rules(setup_.at("categoryOverrides"))));
        expectOk(overrides->replace(serverId_, servers::OverrideSurface::channel, channel->id,
                                    rules(setup_.at("channelOverrides"))));
    }

    std::vector<servers::OverrideRule> rules(const json::value& listed) {
        std::vector<servers::OverrideRule> result;
        for (const auto& value : listed.as_array()) {
            const auto& entry = value.as_object();
            const std::string target(entry.at("target").as_string());
            // Starts as a rule for everyone; the branches below narrow it to the member or to one
            // role and fill in the matching id.
            servers::OverrideRule rule{servers::OverrideTarget::everyone, std::nullopt, std::nullopt,
                                       names(entry.at("allow")), names(entry.at("deny"))};
            if (target == "member") {
                rule.target = servers::OverrideTarget::member;
                rule.userId = userId();
            } else if (target.starts_with("role:")) {
                rule.target = servers::OverrideTarget::role;
                // "role:" is five characters long, so "role:Mods" looks up "Mods". A role the case
                // did not define makes at() throw instead of giving a rule without a target.
                rule.roleId = roleIds_.at(target.substr(5));
            }
            result.push_back(std::move(rule));
        }
        return result;
    }

    FullService& service_;
    // Only referenced, like the service, so both have to outlive this object. In the test the case
    // array and the service are declared before it.
    const json::object& setup_;
    FullService::Account owner_;
    FullService::Account subject_;
    std::int64_t serverId_ = 0;
    std::int64_t channelId_ = 0;
    // Filled by buildRoles() and read by rules(), which turns the role names of the case file into
    // ids.
    std::map<std::string, std::int64_t> roleIds_;
};

TEST(PermissionCases, EachCaseAnswersItsServerAndChannelListsExactly) {
    const auto cases = loadCases();
    ASSERT_FALSE(cases.empty());
    for (const auto& value : cases) {
        const auto& testCase = value.as_object();
        SCOPED_TRACE(std::string(testCase.at("name").as_string()));
        // A new service for each case, so the same usernames can be registered again and no role
        // or rule carries over.
        FullService service;
        const PermissionCase built(service, testCase);
        // A failed ASSERT in the constructor's helpers does not stop this loop by itself. Without
        // this check the case would be judged on a half-built server.
        if (::testing::Test::HasFatalFailure()) return;
        const auto expectServer = names(testCase.at("expectServer"));
        const auto expectChannel = names(testCase.at("expectChannel"));

        const auto server = service.call(verb::get, "/api/servers/" + built.serverId(), built.token());
        ASSERT_EQ(server.status, 200U) << server.body;
        EXPECT_EQ(names(server.json().at("currentUserPermissions")), expectServer);

        const auto channels =
            service.call(verb::get, "/api/servers/" + built.serverId() + "/channels", built.token());
        ASSERT_EQ(channels.status, 200U) << channels.body;
        // Copied into a named array, because the iterator found below must point into something
        // that still exists.
        const auto list = channels.json().as_array();
        const auto listed = std::ranges::find_if(list, [&](const json::value& channel) {
            return channel.at("id") == json::value(http::idToString(built.channelId()));
        });
        // Visibility is worked out from the expected list, so the case file needs no separate
        // flag. Administrator counts even where ViewChannel is not looked for.
        const bool visible = std::ranges::find(expectChannel, "Administrator") != expectChannel.end() ||
                             std::ranges::find(expectChannel, "ViewChannel") != expectChannel.end();
        if (visible) {
            ASSERT_NE(listed, list.end());
            EXPECT_EQ(names(listed->at("effectivePermissions")), expectChannel);
            EXPECT_EQ(names(listed->at("currentUserPermissions")), expectChannel);
        } else {
            EXPECT_EQ(listed, list.end()) << "a channel the member may not view stays out of the list";
        }

        // Other domains get the same answer.
        auto access =
            service.repository<servers::ChannelAccessResolver>()->resolve(built.channelId(), built.userId());
        // Two layers are checked: the lookup worked, and it found access for this user. A member
        // who may not view the channel still gets an answer, whose permissions are compared next.
        ASSERT_TRUE(access && *access);
        EXPECT_EQ(names((*access)->channelPermissions), expectChannel);
        auto viewers = service.repository<servers::ChannelAccessResolver>()->viewers(built.channelId());
        ASSERT_TRUE(viewers.has_value());
        // The viewer list is worked out from the channel's side, so it must agree with what the
        // member's own channel list showed.
        EXPECT_EQ(std::ranges::find(*viewers, built.userId()) != viewers->end(), visible);
    }
}

}  // namespace
}  // namespace parlune::service::testkit
