#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace parlune::service::config {

// The signing secret kept in <dataDir>/jwt-secret (mode 0600): read when present, otherwise generated
// once from libsodium's random source, so that tokens survive a restart without a secret in the config.
std::expected<std::string, std::string> loadOrCreateJwtSecret(const std::filesystem::path& dataDir);

}  // namespace parlune::service::config
