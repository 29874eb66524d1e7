/*
 * Serves the desktop release manifest and the packages beside it from one folder. A requested
 * package name is first checked as text and then resolved on disk, where the result must be a
 * regular file directly inside the folder. The manifest has a fixed name and goes straight to the
 * second step. A missing manifest is an empty success, a missing package an error.
 */
#include "storage/release_routes.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "storage/error_codes.h"

namespace parlune::service::storage {

namespace {

namespace bhttp = boost::beast::http;

constexpr std::string_view kManifestName = "latest.json";
constexpr std::size_t kMaxReleaseName = 200;

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Only the end of the name counts, and case matters: "app.tar.gz" is gzip, while "app.tar.gz.sig"
// falls through to the generic type.
std::string_view releaseContentType(std::string_view name) {
    if (name.ends_with(".tar.gz") || name.ends_with(".tgz") || name.ends_with(".gz"))
        return "application/gzip";
    if (name.ends_with(".json")) return "application/json; charset=utf-8";
    return "application/octet-stream";
}

// The regular file `name` inside the folder; a symbolic link leading out of it does not count.
std::optional<std::filesystem::path> releaseFile(const std::filesystem::path& folder, std::string_view name) {
    std::error_code ec;
    // The folder is made canonical too; otherwise a releases folder that is itself reached through
    // a link would never equal the resolved parent compared below.
    const auto root = std::filesystem::canonical(folder, ec);
    if (ec) return std::nullopt;
    auto file = std::filesystem::canonical(root / name, ec);
    // The parent is compared after links are resolved, so a link to a sibling file is accepted and
    // one to a file elsewhere or in a subfolder is not.
    if (ec || file.parent_path() != root || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

http::HandlerResult serveManifest(const std::filesystem::path& folder) {
    const auto file = releaseFile(folder, kManifestName);
    if (!file) return http::Response::noContent();
    auto response = http::Response::fromFile(*file, std::string(releaseContentType(kManifestName)));
    response.withHeader("Cache-Control", "no-cache");
    return response;
}

http::HandlerResult servePackage(const std::filesystem::path& folder, std::string_view name) {
    // This check also guards the Content-Disposition header below: the allowed characters include
    // no quote, backslash or line break, so the name can be put between quotes unescaped.
    if (!isSafeReleaseName(name)) {
        return std::unexpected(http::ApiError{bhttp::status::bad_request,
                                              std::string(error_code::kReleaseNameInvalid),
                                              "This is not a valid release file name.",
                                              {}});
    }
    const auto file = releaseFile(folder, name);
    if (!file) return std::unexpected(http::ApiError::notFound("No release file of this name exists."));
    auto response = http::Response::fromFile(*file, std::string(releaseContentType(name)));
    response.withHeader("Content-Disposition", "attachment; filename=\"" + std::string(name) + "\"");
    response.withHeader("Cache-Control", "no-cache");
    return response;
}

}  // namespace

bool isSafeReleaseName(std::string_view name) {
    // The empty test must come before front(), which has no defined result on an empty view.
    // "app-1.2+b3.tgz" passes; ".hidden" and "a..b" do not.
    return !name.empty() && name.size() <= kMaxReleaseName && isAlnum(name.front()) && !name.contains("..") &&
           std::ranges::all_of(
               name, [](char c) { return isAlnum(c) || c == '.' || c == '_' || c == '-' || c == '+'; });
}

void registerReleaseRoutes(http::Router& router, const std::filesystem::path& releasesFolder) {
    // The handlers capture the folder by value because they run after this function has returned,
    // when the caller's path may be gone.
    for (const auto method : {bhttp::verb::get, bhttp::verb::head}) {
        router.add(
            method, "/downloads/desktop/latest.json",
            [releasesFolder](http::Request&) { return serveManifest(releasesFolder); },
            http::RouteOptions::anonymous());
        // "latest.json" fits this pattern as well. The manifest route has to win for that name, or
        // a missing manifest would be answered as not found instead of 204.
        router.add(
            method, "/downloads/desktop/:file",
            [releasesFolder](http::Request& request) {
                return servePackage(releasesFolder, request.pathParam("file"));
            },
            http::RouteOptions::anonymous());
    }
}

}  // namespace parlune::service::storage
