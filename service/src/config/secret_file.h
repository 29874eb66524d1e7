#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace parlune::service::config {

// A signing secret kept in `file` (mode 0600): read when present, otherwise generated once from
// libsodium's random source, so that what it signed survives a restart without a secret in the config.
// A file other users can read is refused rather than trusted.
std::expected<std::string, std::string> loadOrCreateSecretFile(const std::filesystem::path& file);

}  // namespace parlune::service::config
