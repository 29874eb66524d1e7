#pragma once

// Demo data for a first start: a few accounts with one known password and a server they share, so a
// newcomer can sign in at once and see something.

#include <expected>
#include <string>
#include <vector>

#include "app/app_context.h"

namespace parlune::service::seed {

struct DemoAccount {
    std::string username;
    std::string displayName;
};

// Fills an empty store; a store that already has accounts is left alone and nothing is returned.
std::expected<std::vector<DemoAccount>, std::string> seedDemo(app::AppContext& context,
                                                              const std::string& password);

}  // namespace parlune::service::seed
