// The two requests that open a hub connection: the negotiate request with its negotiateVersion, and the
// WebSocket request naming the connection token it was given. The answer must be the JSON the client
// reads, and a token must open exactly one connection, only for the account that negotiated it.

#include <boost/json/parse.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hub/negotiate.h"
#include "support/check.h"
#include "support/service_request.h"

namespace hub = parlune::service::hub;
namespace json = boost::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view target(reinterpret_cast<const char*>(data), size);
    if (!parlune::fuzz::isReceivableTarget(target)) return 0;
    const auto request = parlune::fuzz::makeRequest(boost::beast::http::verb::post, target);
    const auto rawVersion = request.query("negotiateVersion");
    const auto version =
        hub::parseNegotiateVersion(rawVersion ? std::optional<std::string_view>(*rawVersion) : std::nullopt);
    if (!version) return 0;
    FUZZ_CHECK(*version >= 0);

    const auto now = hub::NegotiateRegistry::Clock::time_point{};
    hub::NegotiateRegistry registry;
    // Another account's WebSocket request names whatever it likes.
    if (const auto id = request.query("id")) {
        FUZZ_CHECK(!registry.claim(std::string_view(*id), "other", now));
    }
    const auto negotiated = registry.negotiate("user", *version, now);
    FUZZ_CHECK(negotiated.has_value());

    boost::system::error_code ec;
    const json::value body = json::parse(negotiated->body, ec);
    FUZZ_CHECK(!ec && body.is_object());
    const json::object& answer = body.as_object();
    const std::int64_t answered = *version >= 1 ? 1 : 0;
    FUZZ_CHECK(answer.at("negotiateVersion").as_int64() == answered);
    FUZZ_CHECK(answer.at("connectionId").as_string() == negotiated->connectionId);
    FUZZ_CHECK(answer.contains("connectionToken") == (answered == 1));

    const std::string_view token = negotiated->connectionToken;
    FUZZ_CHECK(registry.claim(token, "other", now).error() == hub::ConnectRefusal::DifferentUser);
    const auto claimed = registry.claim(token, "user", now);
    FUZZ_CHECK(claimed && claimed->connectionId == negotiated->connectionId);
    FUZZ_CHECK(registry.claim(token, "user", now).error() == hub::ConnectRefusal::UnknownConnection);
    return 0;
}
