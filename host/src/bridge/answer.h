#pragma once

#include <QJsonValue>
#include <QString>
#include <expected>
#include <functional>

namespace parlune::bridge {

// What a request produces: a JSON answer, or a failure text that reaches the page as the rejection value.
using Answer = std::expected<QJsonValue, QString>;

// Called exactly once with the request's outcome. Safe to call from any thread: the bridge forwards it
// to the main thread before it touches the page.
using Reply = std::function<void(Answer)>;

inline Answer fail(QString text) {
    return std::unexpected(std::move(text));
}

}  // namespace parlune::bridge
