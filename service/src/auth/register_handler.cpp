#include <boost/json/array.hpp>

#include "auth/accounts.h"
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

http::HandlerResult registerAccount(AuthDomain& domain, http::Request& request) {
    auto body = request.jsonObject();
    if (!body) return std::unexpected(body.error());
    NewAccount account;
    // A missing member is answered like an invalid one: the client has a text for each of these codes.
    for (auto [field, target] : {std::pair{"username", &account.username}, std::pair{"email", &account.email},
                                 std::pair{"password", &account.password}}) {
        auto text = http::optionalString(*body, field);
        if (!text) return std::unexpected(text.error());
        *target = text->value_or("");
    }
    auto displayName = http::optionalString(*body, "displayName");
    if (!displayName) return std::unexpected(displayName.error());
    account.displayName = std::move(*displayName);

    auto accepted = parseAcceptances(*body);
    if (!accepted) return std::unexpected(accepted.error());
    // The account rules come first, so the form shows a bad name before the agreements.
    if (auto checked = checkAccount(account); !checked) return std::unexpected(checked.error());
    if (auto missing = legal::missingRequiredDocuments(*accepted); !missing.empty())
        return std::unexpected(legalDocumentsRequired(missing));

    auto user = createAccount(*domain.users, domain.hasher, account, legal::currentAcceptances(*accepted),
                              domain.now());
    if (!user) return std::unexpected(user.error());
    return startSession(domain, *user, request);
}

}  // namespace parlune::service::auth
