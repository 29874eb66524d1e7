/*
 * Writes files so that a target name shows only complete content, and reads whole files back. A
 * StagedFile is created under a random temporary name, filled by appends and then committed, which
 * flushes, closes, renames and syncs the folder in that order. Until the rename, the object owns
 * both the descriptor and the temporary name, and dropping it removes both. System call failures
 * come back as error codes taken from errno.
 */
#include "storage/atomic_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "util/hex.h"

namespace parlune::service::storage {

namespace {

// Must be called straight after the failed call, before anything else can change errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// A write may take fewer bytes than offered. With 10 bytes of which 6 are taken, the loop goes
// round again with the last 4; an interrupted call is repeated with the same bytes.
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

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed before the new one is taken over, otherwise it
        // would leak.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

std::expected<void, std::error_code> FileDescriptor::close() {
    // Gives up the number before closing, so the destructor cannot close it a second time, even
    // when the close reports an error.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return std::unexpected(lastError());
    return {};
}

std::expected<StagedFile, std::error_code> StagedFile::create(const std::filesystem::path& folder) {
    // A negative result is the only failure; libsodium returns 1 when it was already initialised.
    if (sodium_init() < 0) return std::unexpected(std::make_error_code(std::errc::io_error));
    std::filesystem::path path = folder / ("." + util::randomHex(8) + ".tmp");
    // O_EXCL makes the call fail if the name is already taken, so an existing file is never opened
    // and overwritten.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.valid()) return std::unexpected(lastError());
    return StagedFile(std::move(file), std::move(path));
}

// Emptying the other object's path makes its destructor do nothing; otherwise it would delete the
// file that now belongs here.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : file_(std::move(other.file_)), path_(std::exchange(other.path_, {})), size_(other.size_) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        path_ = std::exchange(other.path_, {});
        size_ = other.size_;
    }
    return *this;
}

StagedFile::~StagedFile() {
    discard();
}

// An empty path means there is nothing left to clean up, so calling this again is harmless. A
// failed removal is ignored because the destructor has no way to report it.
void StagedFile::discard() {
    if (path_.empty()) return;
    file_ = FileDescriptor();
    std::error_code ignored;
    std::filesystem::remove(std::exchange(path_, {}), ignored);
}

std::expected<void, std::error_code> StagedFile::append(std::string_view bytes) {
    if (!file_.valid()) return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    auto written = writeAll(file_.get(), bytes);
    // Counts only appends that went through completely. After a failed one the file may hold some
    // bytes that size() leaves out.
    if (written) size_ += bytes.size();
    return written;
}

std::expected<void, std::error_code> StagedFile::commit(const std::filesystem::path& target) && {
    if (!file_.valid()) return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    std::expected<void, std::error_code> result;
    // The flush comes before the rename, so that after a crash the target name does not point at
    // content that never reached the disk. Each later step runs only if the one before it
    // succeeded.
    if (::fsync(file_.get()) != 0) result = std::unexpected(lastError());
    if (result) result = file_.close();
    if (result && ::rename(path_.c_str(), target.c_str()) != 0) result = std::unexpected(lastError());
    if (!result) {
        discard();
        return result;
    }
    // The temporary name no longer exists after the rename, so it is forgotten before the folder
    // is synced. An error from that sync is returned with the new file already in place.
    path_.clear();
    return syncDirectory(target.parent_path());
}

std::expected<void, std::error_code> writeFileAtomically(const std::filesystem::path& target,
                                                         std::string_view bytes) {
    // Staging in the target's own folder keeps both names on one file system, which rename()
    // requires.
    auto staged = StagedFile::create(target.parent_path());
    if (!staged) return std::unexpected(staged.error());
    if (auto written = staged->append(bytes); !written) return written;
    return std::move(*staged).commit(target);
}

// Takes the size once at the start, so bytes added to the file afterwards are not read. An empty
// file gives an empty string without any read.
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
