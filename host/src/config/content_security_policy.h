#pragma once

#include <QString>

namespace parlune::config {

enum class Profile { Production, Development };

// The page policy for a service living at `serviceDomain` (its host name): the page may reach only
// itself and hosts under that domain; development adds the loopback hosts on any port.
QString contentSecurityPolicy(Profile profile, const QString& serviceDomain);

}  // namespace parlune::config
