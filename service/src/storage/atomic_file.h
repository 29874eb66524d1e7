#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace parlune::service::storage {

// An owned file descriptor, closed on destruction.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // close() can report a failed write-back; the caller must see it.
    std::expected<void, std::error_code> close();

  private:
    int fd_;
};

// A file written piece by piece under a temporary name and moved into place only once complete. One that
// is never committed is removed when dropped, so a write that breaks off leaves nothing behind.
class StagedFile {
  public:
    // A new, empty file in `folder`, which must be on the file system of every later target.
    static std::expected<StagedFile, std::error_code> create(const std::filesystem::path& folder);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    std::expected<void, std::error_code> append(std::string_view bytes);
    [[nodiscard]] std::uint64_t size() const { return size_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Flushes the content to disk, renames it to `target` and flushes target's folder. On failure the
    // staged file is removed.
    std::expected<void, std::error_code> commit(const std::filesystem::path& target) &&;

  private:
    StagedFile(FileDescriptor file, std::filesystem::path path)
        : file_(std::move(file)), path_(std::move(path)) {}
    void discard();

    FileDescriptor file_;
    std::filesystem::path path_;  // empty once committed or discarded
    std::uint64_t size_ = 0;
};

// Writes the whole file through a StagedFile beside it: readers see the old file or the new one, never a
// part.
std::expected<void, std::error_code> writeFileAtomically(const std::filesystem::path& target,
                                                         std::string_view bytes);

std::expected<std::string, std::error_code> readWholeFile(const std::filesystem::path& path);

// Makes a rename or removal inside the folder durable.
std::expected<void, std::error_code> syncDirectory(const std::filesystem::path& folder);

}  // namespace parlune::service::storage
