#pragma once

#include <cstddef>
#include <memory>

#include "http/router.h"
#include "storage/storage_backend.h"

namespace parlune::service::storage {

// Room for the form around the file: the policy, its signature, the key, boundaries and part headers.
inline constexpr std::size_t kUploadFormOverheadBytes = std::size_t{64} << 10U;

// POST /storage/uploads: the presigned multipart/form-data upload, as a browser's FormData or the desktop
// host sends it (text fields in any order, the file last). The signed policy is the credential, so the
// route is anonymous; the body is taken as it arrives (UploadReceiver), never held whole. Answers 204 once
// stored; 413 over the limit, 403 for a policy that is not ours or has run out (before the file is read),
// 409 when the key is already stored (objects are written once), 400 for anything malformed.
void registerUploadRoute(http::Router& router, std::shared_ptr<StorageBackend> backend,
                         std::size_t maxUploadBytes);

}  // namespace parlune::service::storage
