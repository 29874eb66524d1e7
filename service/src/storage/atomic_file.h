#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace parlune::service::storage {

// Writes the whole file under a temporary name in the same folder, flushes it to disk and renames it
// into place, then flushes the folder: readers see the old file or the new one, never a part.
std::expected<void, std::error_code> writeFileAtomically(const std::filesystem::path& target,
                                                         std::string_view bytes);

std::expected<std::string, std::error_code> readWholeFile(const std::filesystem::path& path);

// Makes a rename or removal inside the folder durable.
std::expected<void, std::error_code> syncDirectory(const std::filesystem::path& folder);

}  // namespace parlune::service::storage
