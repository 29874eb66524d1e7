#include "updater/updater.h"

namespace parlune::updater {

void Updater::check(const bridge::Reply& reply) const {
    reply(bridge::fail(QString::fromUtf8(kConfigUnreadable)));
}

void Updater::install(const bridge::Reply& reply) const {
    reply(bridge::fail(QString::fromUtf8(kConfigUnreadable)));
}

}  // namespace parlune::updater
