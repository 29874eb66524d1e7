#pragma once

#include "http/router.h"

namespace parlune::service::legal {

// GET /api/legal/catalog, anonymous, in the language of the Accept-Language header.
void registerRoutes(http::Router& router);

}  // namespace parlune::service::legal
