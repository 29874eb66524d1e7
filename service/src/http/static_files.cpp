/*
 * Turns a percent-encoded request path into a regular file below one root folder and wraps that
 * file in a response. A path is checked twice: first as text, where decoding and splitting refuse
 * suspicious segments, then on disk, where links are resolved and the result is compared with the
 * root. The root is fixed at construction, and if it could not be resolved to a folder, every
 * lookup answers nothing.
 */
#include "http/static_files.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace parlune::service::http {
namespace {

// Answers -1 for a character that is no hex digit, so callers must test the sign before combining
// two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the path and splits it into plain segments. Refuses anything that could name another
// folder: dot-dot segments, encoded or literal separators and NUL.
std::optional<std::vector<std::string>> safeSegments(std::string_view encoded) {
    std::vector<std::string> segments;
    std::string current;
    // Closes the segment collected so far. Empty and "." segments are dropped, so "//a/./b" gives
    // "a" and "b". The test sees decoded text, so "%2e%2e" is refused just like "..".
    auto finish = [&]() -> bool {
        if (current == "..") return false;
        if (!current.empty() && current != ".") segments.push_back(std::move(current));
        // A moved-from string has no specified content, so it is cleared before the next segment
        // is collected.
        current.clear();
        return true;
    };
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        if (c == '/') {
            if (!finish()) return std::nullopt;
            continue;
        }
        if (c == '%') {
            // Both digits must lie inside the text: "%41" has size 3 and passes at i = 0, while
            // "%4" has size 2 and is refused.
            if (i + 2 >= encoded.size()) return std::nullopt;
            const int high = hexValue(encoded[i + 1]);
            const int low = hexValue(encoded[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            i += 2;
            // A literal slash was handled above, so this one came from "%2F" and would smuggle a
            // separator into a segment.
            if (c == '/') return std::nullopt;
        }
        if (c == '\\' || c == '\0') return std::nullopt;
        current.push_back(c);
    }
    // The last segment has no slash after it, so a trailing ".." is caught only here.
    if (!finish()) return std::nullopt;
    return segments;
}

}  // namespace

StaticFiles::StaticFiles(const std::filesystem::path& root, PagePolicy policy) : policy_(std::move(policy)) {
    // The error code overloads keep a missing folder from throwing; root_ then stays empty.
    std::error_code ec;
    auto canonical = std::filesystem::canonical(root, ec);
    if (!ec && std::filesystem::is_directory(canonical, ec)) root_ = std::move(canonical);
}

std::optional<std::filesystem::path> StaticFiles::inside(const std::filesystem::path& relative) const {
    std::error_code ec;
    // The weak form accepts a path whose tail does not exist, so a missing file is turned down by
    // the regular file test below.
    auto resolved = std::filesystem::weakly_canonical(root_ / relative, ec);
    if (ec) return std::nullopt;
    // Symbolic links are resolved above, so a link pointing out of the root fails this check too.
    const auto [rootEnd, _] = std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
    // The comparison goes by whole path components, so with the root "/srv/web" a file in
    // "/srv/web2" does not pass as inside.
    if (rootEnd != root_.end()) return std::nullopt;
    if (!std::filesystem::is_regular_file(resolved, ec)) return std::nullopt;
    return resolved;
}

std::optional<StaticFiles::Found> StaticFiles::resolve(std::string_view encodedPath) const {
    if (root_.empty()) return std::nullopt;
    auto segments = safeSegments(encodedPath);
    if (!segments) return std::nullopt;
    std::filesystem::path relative;
    for (const auto& segment : *segments) relative /= segment;

    std::vector<std::filesystem::path> candidates;
    if (!segments->empty()) {
        candidates.push_back(relative);
        // For "/about" the order is "about", "about.html", "index.html"; for "/" only "index.html"
        // is tried.
        candidates.emplace_back(relative.string() + ".html");
    }
    candidates.emplace_back("index.html");
    for (const auto& candidate : candidates) {
        if (auto file = inside(candidate)) return Found{*file, contentTypeFor(*file)};
    }
    return std::nullopt;
}

std::optional<Response> StaticFiles::serve(std::string_view encodedPath) const {
    auto found = resolve(encodedPath);
    if (!found) return std::nullopt;
    auto response = Response::fromFile(found->file, found->contentType);
    // Judged by the file found, not the path asked for: a missing "/assets/x.js" may fall back to
    // index.html, which must not be cached for a year as immutable.
    const bool page = found->file.extension() == ".html";
    // Hashed bundle names never change content; everything else must be revalidated.
    const bool immutable = encodedPath.starts_with("/assets/") && !page;
    response.withHeader("Cache-Control", immutable ? "public, max-age=31536000, immutable" : "no-cache");
    policy_.decorate(response, page);
    return response;
}

std::string StaticFiles::contentTypeFor(const std::filesystem::path& file) {
    // Keep the size equal to the number of entries: unfilled slots would hold an empty extension
    // and match files that have none.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json; charset=utf-8"},
        {".map", "application/json; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".wav", "audio/wav"},
        {".wasm", "application/wasm"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=utf-8"},
        {".webmanifest", "application/manifest+json"},
    }};
    const auto extension = file.extension().string();
    for (const auto& [ext, type] : kTypes) {
        if (ext == extension) return std::string(type);
    }
    return "application/octet-stream";
}

}  // namespace parlune::service::http
