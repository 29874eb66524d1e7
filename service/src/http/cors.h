#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/response.h"

namespace parlune::service::http {

// Cross-origin access for the few pages that talk to the service from another origin: the Vite
// development server, the desktop page's own scheme and the public origin. Tokens travel as bearer
// headers, never cookies, so allowing credentials exposes nothing a cookie would.
class CorsPolicy {
  public:
    explicit CorsPolicy(std::vector<std::string> allowedOrigins) : allowed_(std::move(allowedOrigins)) {}

    static std::vector<std::string> defaultOrigins(std::string_view publicOrigin);

    [[nodiscard]] bool allows(std::string_view origin) const;
    // Adds the allow headers to an answer for a request from `origin`, when that origin is allowed.
    void decorate(Response& response, std::string_view origin) const;
    // The answer to an OPTIONS preflight.
    [[nodiscard]] Response preflight(std::string_view origin) const;

  private:
    std::vector<std::string> allowed_;
};

}  // namespace parlune::service::http
