#include "links/web_url.h"

namespace parlune::links {

namespace {

bool isC0ControlOrSpace(QChar c) {
    return c.unicode() <= 0x20;
}

// Browsers strip surrounding C0 controls and spaces and drop tabs and line breaks anywhere before parsing,
// so a link copied with a trailing newline still opens.
QString browserCleaned(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isC0ControlOrSpace(text[begin])) ++begin;
    while (end > begin && isC0ControlOrSpace(text[end - 1])) --end;
    QString cleaned = text.mid(begin, end - begin);
    cleaned.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return cleaned;
}

int defaultPort(const QString& scheme) {
    return scheme == QLatin1String("https") ? 443 : 80;
}

}  // namespace

std::expected<QUrl, WebUrlError> parseWebUrl(const QString& text) {
    // Tolerant mode percent-encodes characters such as spaces instead of refusing them, as browsers do;
    // an unusable host still makes the URL invalid.
    QUrl url(browserCleaned(text), QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative()) return std::unexpected(WebUrlError::Invalid);

    const QString scheme = url.scheme();  // QUrl already lower-cases the scheme
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return std::unexpected(WebUrlError::NotHttpOrHttps);
    }
    // "http://" or "http:foo" has no host: no browser can open it.
    if (url.host().isEmpty()) return std::unexpected(WebUrlError::Invalid);

    if (url.port() == defaultPort(scheme)) url.setPort(-1);
    if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    return url.adjusted(QUrl::NormalizePathSegments);
}

QString encodedWebUrl(const QUrl& url) {
    return QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
}

}  // namespace parlune::links
