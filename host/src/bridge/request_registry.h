#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

#include "bridge/answer.h"
#include "bridge/arguments.h"

namespace parlune::bridge {

// The six host commands are always allowed; platform-service requests only when granted.
enum class RequestKind { Command, Platform };

struct RequestContext {
    QString windowLabel;
};

using Handler = std::function<void(const QJsonObject& args, const RequestContext& context, Reply reply)>;

class RequestRegistry {
  public:
    explicit RequestRegistry(QSet<QString> grantedRequests) : granted_(std::move(grantedRequests)) {}

    void add(const QString& name, RequestKind kind, std::vector<ArgumentRule> args, Handler handler);
    // A handler whose answer needs no waiting.
    void addSync(const QString& name, RequestKind kind, std::vector<ArgumentRule> args,
                 std::function<Answer(const QJsonObject& args)> handler);

    // Looks the name up, checks the grant, checks the arguments, then runs the handler. Every refusal
    // is answered through `reply`, never thrown.
    void dispatch(const QString& name, const QJsonObject& args, const RequestContext& context,
                  Reply reply) const;

    bool knows(const QString& name) const { return entries_.contains(name); }

  private:
    struct Entry {
        RequestKind kind;
        std::vector<ArgumentRule> args;
        Handler handler;
    };
    QHash<QString, Entry> entries_;
    QSet<QString> granted_;
};

}  // namespace parlune::bridge
