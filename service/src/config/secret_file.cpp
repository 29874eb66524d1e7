/*
 * Returns the secret held in an existing file, or creates the file with fresh random hex. A file
 * that is there at the first look and one that appears just before the open both go through
 * readSecret(), so the same permission and length checks apply. A new secret is returned only
 * after it was written in full and flushed to disk.
 */
#include "config/secret_file.h"
#include "util/hex.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace parlune::service::config {
namespace {

constexpr std::size_t kSecretBytes = 48;

std::string errnoText() {
    return std::strerror(errno);
}  // NOLINT(concurrency-mt-unsafe): start-up only

std::expected<std::string, std::string> readSecret(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::unexpected(file.string() + ": " + errnoText());
    // The mask covers every group and other bit, so mode 0640 is refused just like 0644, while
    // 0600 passes.
    if ((info.st_mode & 077U) != 0) {
        return std::unexpected(file.string() + ": readable by other users; restrict it with chmod 600");
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The newline written at creation is stripped again, so a later start gets the same string as
    // the first, and line breaks do not count towards the 32 characters.
    std::string secret = text.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    if (!in || secret.size() < 32)
        return std::unexpected(file.string() + ": unreadable or shorter than 32 characters");
    return secret;
}

}  // namespace

std::expected<std::string, std::string> loadOrCreateSecretFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return readSecret(file);

    // A negative result alone means failure: sodium_init() returns 1 when the library was already
    // initialised.
    if (sodium_init() < 0) return std::unexpected("libsodium could not be initialised");
    const std::string secret = util::randomHex(kSecretBytes);

    // O_EXCL: when two starts race, exactly one secret wins and the loser reads it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);  // NOLINT
    if (fd < 0) {
        if (errno == EEXIST) return readSecret(file);
        return std::unexpected(file.string() + ": " + errnoText());
    }
    const std::string line = secret + "\n";
    const auto written = ::write(fd, line.data(), line.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size()) || !synced) {
        // A partial file left behind would be found by the next start and read instead of being
        // generated anew.
        std::filesystem::remove(file, ec);
        return std::unexpected(file.string() + ": could not be written");
    }
    return secret;
}

}  // namespace parlune::service::config
