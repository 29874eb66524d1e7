#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace parlune::service::http {

// The built web client. A path resolves to the file itself, then to path + ".html", then to
// "/index.html" (the single-page app routes in the browser). Nothing outside the root is ever served.
class StaticFiles {
  public:
    explicit StaticFiles(const std::filesystem::path& root);

    struct Found {
        std::filesystem::path file;
        std::string contentType;
    };
    // `encodedPath` is the request path as sent (percent-encoded, without the query).
    [[nodiscard]] std::optional<Found> resolve(std::string_view encodedPath) const;

    static std::string contentTypeFor(const std::filesystem::path& file);

  private:
    [[nodiscard]] std::optional<std::filesystem::path> inside(const std::filesystem::path& relative) const;
    std::filesystem::path root_;  // canonical; empty when the folder does not exist
};

}  // namespace parlune::service::http
