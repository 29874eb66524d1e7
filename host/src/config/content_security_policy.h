#pragma once

#include <QString>
#include <QUrl>

namespace parlune::config {

// Production is every shipped and tested build. Development is only for a build that loads the client
// from the dev server, whose tooling needs eval and its own loopback ports.
enum class Profile { Production, Development };

// The page policy for the service at `serviceOrigin` (an absolute http or https URL): the page may reach
// only itself and that origin (with its subdomains when the host is a domain name), the ws/wss twin
// included; development adds the loopback hosts on any port.
QString contentSecurityPolicy(Profile profile, const QUrl& serviceOrigin);

}  // namespace parlune::config
