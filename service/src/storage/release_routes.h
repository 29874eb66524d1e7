#pragma once

#include <filesystem>
#include <string_view>

#include "http/router.h"

namespace parlune::service::storage {

// A release file name: letters, digits, '.', '_', '-' and '+', starting with a letter or digit, no "..",
// at most 200 characters. Nothing else is ever looked up in the releases folder.
bool isSafeReleaseName(std::string_view name);

// The desktop update feed, anonymous:
//   GET/HEAD /downloads/desktop/latest.json  the release manifest, or 204 when none is published (the
//                                            updater reads 204 as "no newer release")
//   GET/HEAD /downloads/desktop/<file>       a package or signature named by the manifest
void registerReleaseRoutes(http::Router& router, const std::filesystem::path& releasesFolder);

}  // namespace parlune::service::storage
