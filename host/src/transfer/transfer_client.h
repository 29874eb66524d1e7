#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <expected>
#include <memory>

namespace parlune::transfer {

// A fresh HTTP client for one transfer: certificates verified, the system proxy honoured, no overall time
// limit. Built on the calling thread, whose event loop then runs its callbacks; released with deleteLater
// so a reply handler may drop the last reference. Fails when `url` needs TLS and none is available.
std::expected<std::shared_ptr<QNetworkAccessManager>, QString> makeTransferClient(const QUrl& url);

// A request that follows redirects, except from https down to http, and adds no headers of its own.
QNetworkRequest transferRequest(const QUrl& url);

}  // namespace parlune::transfer
