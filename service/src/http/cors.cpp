/*
 * Matches a request's origin against a fixed list and writes the CORS headers that follow from it.
 * Ordinary answers go through decorate(), and preflight() builds on it, adding the methods,
 * request headers and cache time.
 */
#include "http/cors.h"

#include <algorithm>

namespace parlune::service::http {

std::vector<std::string> CorsPolicy::defaultOrigins(std::string_view publicOrigin) {
    return {"http://localhost:5173", "https://localhost:5173", "parlune-app://localhost",
            std::string(publicOrigin)};
}

bool CorsPolicy::allows(std::string_view origin) const {
    // The whole text must match, so another port or scheme is another origin.
    return !origin.empty() && std::find(allowed_.begin(), allowed_.end(), origin) != allowed_.end();
}

void CorsPolicy::decorate(Response& response, std::string_view origin) const {
    // Set before the check, so a cache also keeps refusals apart by origin.
    response.withHeader("Vary", "Origin");
    if (!allows(origin)) return;
    // The origin is echoed because browsers reject "*" together with credentials.
    response.withHeader("Access-Control-Allow-Origin", std::string(origin));
    response.withHeader("Access-Control-Allow-Credentials", "true");
    response.withHeader("Access-Control-Expose-Headers", "Retry-After, Content-Disposition");
}

Response CorsPolicy::preflight(std::string_view origin) const {
    auto response = Response::noContent();
    decorate(response, origin);
    // A refused origin still gets an answer, but without the headers its browser needs to go on.
    if (allows(origin)) {
        response.withHeader("Access-Control-Allow-Methods", "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
        response.withHeader(
            "Access-Control-Allow-Headers",
            "Authorization, Content-Type, X-Refresh-Token, X-Requested-With, X-SignalR-User-Agent");
        response.withHeader("Access-Control-Max-Age", "600");
    }
    return response;
}

}  // namespace parlune::service::http
