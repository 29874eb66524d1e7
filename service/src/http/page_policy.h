#pragma once

#include <string>
#include <string_view>

#include "http/response.h"

namespace parlune::service::http {

// The security headers of the web client's answers. The page keeps its tokens in local storage, so it
// runs only its own scripts, talks only to its own service and is never shown inside another page.
class PagePolicy {
  public:
    // `publicOrigin` is where the service is reached: upload forms and signed file links point there.
    // `livekitUrl` is the media server the page signals to; empty when the service carries media itself.
    PagePolicy(std::string_view publicOrigin, std::string_view livekitUrl);

    [[nodiscard]] const std::string& contentSecurityPolicy() const { return contentSecurityPolicy_; }

    // An HTML page gets its policy, framing refusal and referrer rule (every answer of the service is
    // already sent with nosniff).
    void decorate(Response& response, bool isPage) const;

  private:
    std::string contentSecurityPolicy_;
};

}  // namespace parlune::service::http
