#pragma once

// Demo data for a first start: a few accounts with one known password and a server they share, so a
// newcomer can sign in at once and see something.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.h"

namespace parlune::service::seed {

struct DemoAccount {
    std::string username;
    std::string displayName;
};

// Fills an empty store and answers the demo accounts. A store whose first demo account exists already
// is left alone; its demo accounts are answered all the same, so every start can print them.
std::expected<std::vector<DemoAccount>, std::string> seedDemo(app::AppContext& context,
                                                              const std::string& password);

// The code of the demo server's permanent invite, for trying the join flow and the desktop deep link.
inline constexpr std::string_view kDemoInviteCode = "parlune-demo";

// Gives the demo server its permanent invite unless it has it already; answers the code. Runs after
// seedDemo().
std::expected<std::string, std::string> seedDemoInvite(app::AppContext& context);

}  // namespace parlune::service::seed
