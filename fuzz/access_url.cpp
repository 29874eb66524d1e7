// The request target of a signed storage link. Whatever is sent, only a link this service signed opens an
// object, and only one whose key is a valid object key; the same bytes taken as an object key must give a
// link that opens exactly that key until it expires.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/access_url.h"
#include "storage/object_store.h"
#include "support/check.h"

namespace storage = parlune::service::storage;

namespace {

constexpr std::int64_t kNow = 1'700'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static const storage::AccessUrlSigner signer("fuzz-service-secret");

    const auto opened = signer.verify(input, kNow);
    FUZZ_CHECK(!opened || storage::isValidObjectKey(*opened));

    if (!storage::isValidObjectKey(input)) return 0;
    const std::string link = signer.sign(input, kNow + 60);
    FUZZ_CHECK(signer.verify(link, kNow) == std::string(input));
    FUZZ_CHECK(signer.verify(link, kNow + 60).error() == storage::AccessUrlError::Expired);
    return 0;
}
