#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "http/page_policy.h"
#include "http/response.h"

namespace parlune::service::http {

// The built web client. A path resolves to the file itself, then to path + ".html", then to
// "/index.html" (the single-page app routes in the browser). Nothing outside the root is ever served,
// and every answer carries the page policy's headers.
class StaticFiles {
  public:
    StaticFiles(const std::filesystem::path& root, PagePolicy policy);

    struct Found {
        std::filesystem::path file;
        std::string contentType;
    };
    // `encodedPath` is the request path as sent (percent-encoded, without the query).
    [[nodiscard]] std::optional<Found> resolve(std::string_view encodedPath) const;
    // The answer for a GET or HEAD of `encodedPath`, or nothing when no file fits.
    [[nodiscard]] std::optional<Response> serve(std::string_view encodedPath) const;

    static std::string contentTypeFor(const std::filesystem::path& file);

  private:
    [[nodiscard]] std::optional<std::filesystem::path> inside(const std::filesystem::path& relative) const;
    std::filesystem::path root_;  // canonical; empty when the folder does not exist
    PagePolicy policy_;
};

}  // namespace parlune::service::http
