#pragma once

#include <QString>
#include <QUrl>
#include <expected>

namespace parlune::links {

enum class WebUrlError {
    Invalid,  // not an absolute URL
    NotHttpOrHttps,
};

// Parses text the way a browser's address parser would and accepts only http and https addresses.
// The result is normalised: lower-case scheme and host, the host in its ASCII form, no default port,
// "/" for an empty path, dot segments resolved.
std::expected<QUrl, WebUrlError> parseWebUrl(const QString& text);

// The address as it goes on the wire: every character that may not stand in a URL percent-encoded.
QString encodedWebUrl(const QUrl& url);

}  // namespace parlune::links
