#pragma once

#include <memory>

#include "http/router.h"
#include "storage/storage_backend.h"

namespace parlune::service::storage {

// GET and HEAD /storage/<key>: a public object (its key under kPublicKeyPrefix) for anyone; any other
// object only through a signed access link (?expires=..&signature=..). The key is taken from the path as
// sent, so escapes, dot segments, backslashes and NUL never form a key; the store never uses a key as a
// path anyway. Objects are served with servingHeaders: nothing stored can run as a page of the service.
void registerObjectRoutes(http::Router& router, std::shared_ptr<const StorageBackend> backend);

}  // namespace parlune::service::storage
