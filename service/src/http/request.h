#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/verb.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/api_error.h"

namespace parlune::service::http {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;

// What a handler sees of one request.
class Request {
  public:
    // `target` is split into the decoded path segments and the decoded query.
    Request(HttpRequest raw, std::string remoteAddress);

    [[nodiscard]] boost::beast::http::verb method() const { return raw_.method(); }
    // The path as sent, without the query; still percent-encoded.
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::vector<std::string>& segments() const { return segments_; }
    [[nodiscard]] bool pathIsValid() const { return pathValid_; }

    // ":name" parts of the route pattern, decoded, and a "*name" tail as sent (see Router::add); empty
    // when the route has no such part.
    [[nodiscard]] std::string_view pathParam(std::string_view name) const;
    // Decoded query value; the first one when repeated.
    [[nodiscard]] std::optional<std::string> query(std::string_view name) const;
    // Empty when absent.
    [[nodiscard]] std::string_view header(std::string_view name) const;
    // The bearer token of the Authorization header, empty when there is none.
    [[nodiscard]] std::string_view bearerToken() const;
    [[nodiscard]] const std::string& body() const { return raw_.body(); }
    [[nodiscard]] const std::string& remoteAddress() const { return remoteAddress_; }
    [[nodiscard]] const HttpRequest& raw() const { return raw_; }

    // The body parsed as JSON; an empty or malformed body answers common.invalid_json.
    [[nodiscard]] std::expected<boost::json::value, ApiError> json() const;
    // As json(), and the top level must be an object.
    [[nodiscard]] std::expected<boost::json::object, ApiError> jsonObject() const;

    // Set by the auth hook on authenticated routes.
    [[nodiscard]] const std::optional<std::string>& userId() const { return userId_; }
    // The signed-in user's numeric id; 0 where no user is set (never on authenticated routes).
    [[nodiscard]] std::int64_t callerId() const;

    void setPathParams(std::map<std::string, std::string, std::less<>> params) {
        params_ = std::move(params);
    }
    void setUserId(std::string userId) { userId_ = std::move(userId); }

  private:
    HttpRequest raw_;
    std::string remoteAddress_;
    std::string path_;
    std::vector<std::string> segments_;
    std::vector<std::pair<std::string, std::string>> query_;
    std::map<std::string, std::string, std::less<>> params_;
    std::optional<std::string> userId_;
    bool pathValid_ = true;
};

}  // namespace parlune::service::http
