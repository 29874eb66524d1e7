#include "storage/atomic_file.h"
#include "util/hex.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace parlune::service::storage {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // close() can report a failed write-back; the caller must see it.
    std::expected<void, std::error_code> close() {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) return std::unexpected(lastError());
        return {};
    }

  private:
    int fd_;
};

std::expected<void, std::error_code> writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(lastError());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace

std::expected<void, std::error_code> writeFileAtomically(const std::filesystem::path& target,
                                                         std::string_view bytes) {
    if (sodium_init() < 0) return std::unexpected(std::make_error_code(std::errc::io_error));
    const std::filesystem::path temporary =
        target.parent_path() / ("." + target.filename().string() + "." + util::randomHex(8) + ".tmp");
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.valid()) return std::unexpected(lastError());

    auto result = writeAll(file.get(), bytes);
    if (result && ::fsync(file.get()) != 0) result = std::unexpected(lastError());
    if (result) result = file.close();
    if (result && ::rename(temporary.c_str(), target.c_str()) != 0) result = std::unexpected(lastError());
    if (!result) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return result;
    }
    return syncDirectory(target.parent_path());
}

std::expected<std::string, std::error_code> readWholeFile(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return std::unexpected(lastError());
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return std::unexpected(lastError());
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::unexpected(lastError());
        if (got == 0) break;  // shrank under us; what was read is all there is
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

std::expected<void, std::error_code> syncDirectory(const std::filesystem::path& folder) {
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid() || ::fsync(directory.get()) != 0) return std::unexpected(lastError());
    return {};
}

}  // namespace parlune::service::storage
