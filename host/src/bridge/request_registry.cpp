/*
 * Keeps the named requests and runs them. dispatch() finds the entry, checks the grant and then
 * the arguments, and only then passes the reply to the handler. Each refusal replies and returns
 * at once, so the handler does not run after one.
 */
#include "bridge/request_registry.h"

namespace parlune::bridge {

void RequestRegistry::add(const QString& name, RequestKind kind, std::vector<ArgumentRule> args,
                          Handler handler) {
    // insert() replaces an entry with the same name, so the later registration wins.
    entries_.insert(name, Entry{kind, std::move(args), std::move(handler)});
}

void RequestRegistry::addSync(const QString& name, RequestKind kind, std::vector<ArgumentRule> args,
                              std::function<Answer(const QJsonObject& args)> handler) {
    add(name, kind, std::move(args),
        [handler = std::move(handler)](const QJsonObject& a, const RequestContext&, Reply reply) {
            reply(handler(a));
        });
}

void RequestRegistry::dispatch(const QString& name, const QJsonObject& args, const RequestContext& context,
                               Reply reply) const {
    const auto found = entries_.constFind(name);
    if (found == entries_.constEnd()) {
        reply(fail(QStringLiteral("unknown request \"%1\"").arg(name)));
        return;
    }
    // Commands skip this test; a platform request must be in the granted set under its exact name.
    if (found->kind == RequestKind::Platform && !granted_.contains(name)) {
        reply(fail(QStringLiteral("request \"%1\" is not allowed for window \"%2\"")
                       .arg(name, context.windowLabel)));
        return;
    }
    if (auto checked = checkArguments(name, args, found->args); !checked) {
        reply(fail(checked.error()));
        return;
    }
    found->handler(args, context, std::move(reply));
}

}  // namespace parlune::bridge
