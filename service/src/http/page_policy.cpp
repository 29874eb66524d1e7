#include "http/page_policy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace parlune::service::http {
namespace {

std::string lowerCase(std::string_view text) {
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool isAuthorityChar(unsigned char c) {
    return std::isalnum(c) != 0 || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
}

// "scheme://host[:port]" of a web or WebSocket URL. The authority may hold only host and port
// characters, so a configured value can never end a directive or add a source of its own.
std::optional<std::string> originOf(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const auto scheme = lowerCase(url.substr(0, schemeEnd));
    static constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "ws", "wss"};
    if (std::ranges::find(kSchemes, std::string_view(scheme)) == kSchemes.end()) return std::nullopt;
    const auto rest = url.substr(schemeEnd + 3);
    const auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || !std::ranges::all_of(authority, isAuthorityChar)) return std::nullopt;
    return scheme + "://" + lowerCase(authority);
}

// The same host over the other protocol: the hub and media signalling use WebSocket, their
// negotiation and fallbacks plain HTTP.
std::string counterpart(const std::string& origin) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kPairs{{
        {"https://", "wss://"},
        {"http://", "ws://"},
        {"wss://", "https://"},
        {"ws://", "http://"},
    }};
    for (const auto& [from, to] : kPairs) {
        if (origin.starts_with(from)) return std::string(to) + origin.substr(from.size());
    }
    return origin;
}

void addSource(std::vector<std::string>& sources, std::string source) {
    if (std::ranges::find(sources, source) == sources.end()) sources.push_back(std::move(source));
}

std::string directive(std::string_view name, const std::vector<std::string>& sources) {
    std::string text(name);
    for (const auto& source : sources) text += " " + source;
    return text;
}

}  // namespace

PagePolicy::PagePolicy(std::string_view publicOrigin, std::string_view livekitUrl) {
    // Uploads and signed file links name the public origin, which may differ from the address the page
    // was opened at ('self').
    std::vector<std::string> files{"'self'", "blob:"};
    std::vector<std::string> connect{"'self'"};
    if (auto origin = originOf(publicOrigin)) {
        addSource(files, *origin);
        addSource(connect, *origin);
        addSource(connect, counterpart(*origin));
    }
    if (auto origin = originOf(livekitUrl)) {
        addSource(connect, *origin);
        addSource(connect, counterpart(*origin));
    }
    // No inline script or style: React sets styles through the style object, which needs neither.
    // 'wasm-unsafe-eval' compiles the noise-suppression WebAssembly and allows nothing else.
    const std::vector<std::string> directives{
        "default-src 'self'",
        "script-src 'self' 'wasm-unsafe-eval'",
        "style-src 'self'",
        directive("img-src", files),
        directive("media-src", files),
        directive("connect-src", connect),
        "font-src 'self'",
        "worker-src 'self'",
        "object-src 'none'",
        "frame-src 'none'",
        "base-uri 'none'",
        "form-action 'self'",
        "frame-ancestors 'none'",
    };
    for (const auto& entry : directives) {
        if (!contentSecurityPolicy_.empty()) contentSecurityPolicy_ += "; ";
        contentSecurityPolicy_ += entry;
    }
}

void PagePolicy::decorate(Response& response, bool isPage) const {
    // nosniff goes on every answer already (the response writer).
    if (!isPage) return;
    response.withHeader("Content-Security-Policy", contentSecurityPolicy_);
    // For browsers that predate frame-ancestors.
    response.withHeader("X-Frame-Options", "DENY");
    // The address may still carry a sign-in or invite code when the page's own files load.
    response.withHeader("Referrer-Policy", "no-referrer");
}

}  // namespace parlune::service::http
