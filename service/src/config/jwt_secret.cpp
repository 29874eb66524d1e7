/*
 * Fixes the file name, so callers choose only the folder; loadOrCreateSecretFile() does the rest.
 */
#include "config/jwt_secret.h"

#include "config/secret_file.h"

namespace parlune::service::config {

std::expected<std::string, std::string> loadOrCreateJwtSecret(const std::filesystem::path& dataDir) {
    return loadOrCreateSecretFile(dataDir / "jwt-secret");
}

}  // namespace parlune::service::config
