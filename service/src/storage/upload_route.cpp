/*
 * Hands each upload POST to its own streaming receiver, while the storage backend and the set of
 * keys being written are shared by all of them.
 */
#include "storage/upload_route.h"

#include <utility>

#include "storage/upload_receiver.h"

namespace parlune::service::storage {

void registerUploadRoute(http::Router& router, std::shared_ptr<StorageBackend> backend,
                         std::size_t maxUploadBytes) {
    // Made once per registration, outside the lambda: with a set per request, two uploads of one
    // key could not see each other.
    auto inFlight = std::make_shared<KeysInFlight>();
    router.addStreaming(boost::beast::http::verb::post, "/storage/uploads",
                        [backend = std::move(backend), inFlight](http::Request& request) {
                            return UploadReceiver::open(backend, inFlight, request.header("Content-Type"));
                        },
                        {http::Access::anonymous, maxUploadBytes + kUploadFormOverheadBytes});
}

}  // namespace parlune::service::storage
