#include <boost/json/array.hpp>

#include "auth/accounts.h"
#include "auth/auth_errors.h"
#include "auth/auth_handlers.h"
#include "auth/error_codes.h"
#include "http/json_util.h"
#include "legal/legal_catalog.h"

namespace parlune::service::auth {
namespace {

// acceptedLegalDocuments: a list of {slug, version}; absent counts as empty.
std::expected<std::vector<users::LegalAcceptance>, http::ApiError> parseAcceptances(
    const boost::json::object& body) {
    constexpr std::string_view kField = "acceptedLegalDocuments";
    std::vector<users::LegalAcceptance> accepted;
    const auto* value = body.if_contains(kField);
    if (value == nullptr || value->is_null()) return accepted;
    if (!value->is_array())
        return std::unexpected(
            http::ApiError::validation(kField, "\"acceptedLegalDocuments\" must be a list."));
    for (const auto& item : value->get_array()) {
        const auto* document = item.if_object();
        if (document == nullptr)
            return std::unexpected(
                http::ApiError::validation(kField, "Each accepted document must be an object."));
        auto slug = http::requireString(*document, "slug");
        if (!slug) return std::unexpected(slug.error());
        auto version = http::requireString(*document, "version");
        if (!version) return std::unexpected(version.error());
        accepted.push_back({std::move(*slug), std::move(*version)});
    }
    return accepted;
}

http::ApiError legalDocumentsRequired(const std::vector<std::string>& missing) {
    boost::json::array slugs;
    for (const auto& slug : missing) slugs.emplace_back(slug);
    return {boost::beast::http::status::bad_request,
            std::string(error_code::kLegalDocumentsRequired),
            "Every current agreement must be accepted to register.",
            {{"missing", std::move(slugs)}}};
}

}  // namespace

boost::asio::awaitable<http::HandlerResult> registerAccount(AuthDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) co_return std::unexpected(body.error());
    NewAccount account;
    // A missing member is answered like an invalid one: the client has a text for each of these codes.
    for (auto [field, target] : {std::pair{"username", &account.username}, std::pair{"email", &account.email},
                                 std::pair{"password", &account.password}}) {
        auto text = http::optionalString(*body, field);
        if (!text) co_return std::unexpected(text.error());
        *target = text->value_or("");
    }
    auto displayName = http::optionalString(*body, "displayName");
    if (!displayName) co_return std::unexpected(displayName.error());
    account.displayName = std::move(*displayName);

    auto accepted = parseAcceptances(*body);
    if (!accepted) co_return std::unexpected(accepted.error());
    // The account rules come first, so the form shows a bad name before the agreements.
    auto checked = checkAccount(account);
    if (!checked) co_return std::unexpected(checked.error());
    if (auto missing = legal::missingRequiredDocuments(*accepted); !missing.empty())
        co_return std::unexpected(legalDocumentsRequired(missing));

    // Every attempt that gets this far counts, whether it creates an account or finds a name taken, and
    // everything up to the hash is cheap: a replayed request is refused before it costs a hash.
    if (auto allowed = domain.registrationLimiter.consume(addressKey(request.remoteAddress())); !allowed)
        co_return std::unexpected(http::ApiError::rateLimited(allowed.error().count()));
    if (auto free = checkNamesAreFree(*domain.users, *checked); !free)
        co_return std::unexpected(free.error());

    // The work captures by reference: this frame outlives the wait, and GCC 12 moves init-captures made
    // inside a coroutine bytewise, which breaks a short string.
    const std::string& password = account.password;
    auto hash = co_await domain.passwords->run(
        [&password](const PasswordHasher& hasher) { return hasher.hash(password); });
    if (!hash) co_return std::unexpected(passwordWorkRefused(hash.error()));
    if (!*hash) co_return std::unexpected(http::ApiError::internal());  // out of memory for the hash

    auto user = storeAccount(*domain.users, std::move(*checked), std::move(**hash), false,
                             legal::currentAcceptances(*accepted), domain.now());
    if (!user) co_return std::unexpected(user.error());
    co_return startSession(domain, *user, request);
}

}  // namespace parlune::service::auth
