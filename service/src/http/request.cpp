/*
 * Splits the request target once, on construction, into a path, decoded segments and a decoded
 * query, and answers lookups from these parts or from the raw message. Path parameters and the
 * user id arrive later, through the setters, so before that pathParam finds nothing and callerId
 * has no user to convert. Lookups return views into this object or an empty result, and the JSON
 * readers return an ApiError the handler can pass on.
 */
#include "http/request.h"

#include <boost/json/parse.hpp>
#include <boost/url/parse.hpp>
#include <cctype>

#include "http/json_util.h"

namespace parlune::service::http {

Request::Request(HttpRequest raw, std::string remoteAddress)
    : raw_(std::move(raw)), remoteAddress_(std::move(remoteAddress)) {
    const auto target = raw_.target();
    const auto parsed = boost::urls::parse_origin_form(target);
    if (!parsed) {
        // A target that is not in origin form, such as "*", leaves segments and query empty. The
        // path is still kept: without a '?', find gives npos and substr takes the whole target.
        pathValid_ = false;
        const auto queryStart = target.find('?');
        path_ = std::string(target.substr(0, queryStart));
        return;
    }
    path_ = std::string(parsed->encoded_path());
    for (auto segment : parsed->segments()) segments_.push_back(segment);
    // "?a" and "?a=" both store an empty value, so query() does not tell them apart.
    for (auto param : parsed->params()) query_.emplace_back(param.key, param.has_value ? param.value : "");
}

std::string_view Request::pathParam(std::string_view name) const {
    const auto it = params_.find(name);
    return it == params_.end() ? std::string_view{} : std::string_view(it->second);
}

std::optional<std::string> Request::query(std::string_view name) const {
    for (const auto& [key, value] : query_) {
        if (key == name) return value;
    }
    return std::nullopt;
}

std::string_view Request::header(std::string_view name) const {
    const auto it = raw_.find(name);
    return it == raw_.end() ? std::string_view{} : std::string_view(it->value());
}

std::string_view Request::bearerToken() const {
    const auto value = header("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    // At least one character must follow the 7 of the prefix. The scheme is compared without case,
    // so "bearer abc" gives "abc".
    if (value.size() <= prefix.size()) return {};
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(value[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return {};
        }
    }
    return value.substr(prefix.size());
}

std::expected<boost::json::value, ApiError> Request::json() const {
    if (raw_.body().empty()) return std::unexpected(ApiError::invalidJson("the body is empty"));
    boost::system::error_code ec;
    auto value = boost::json::parse(raw_.body(), ec);
    if (ec) return std::unexpected(ApiError::invalidJson(ec.message()));
    return value;
}

std::expected<boost::json::object, ApiError> Request::jsonObject() const {
    auto value = json();
    if (!value) return std::unexpected(value.error());
    if (!value->is_object()) return std::unexpected(ApiError::invalidJson("a JSON object was expected"));
    return std::move(value->get_object());
}

std::int64_t Request::callerId() const {
    // An id that idFromString cannot convert ends as 0 too.
    return idFromString(userId_.value_or("")).value_or(0);
}

}  // namespace parlune::service::http
