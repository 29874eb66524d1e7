#pragma once

#include "bridge/answer.h"
#include "config/host_config.h"

namespace parlune::updater {

inline constexpr char kConfigUnreadable[] = "Updater yapılandırması okunamadı.";

// The application updater behind check_for_app_update and install_app_update. Release checking and
// installation come with the update feed; until then both commands report that the updater has no
// usable configuration.
class Updater {
  public:
    explicit Updater(config::UpdaterConfig config) : config_(std::move(config)) {}
    void check(const bridge::Reply& reply) const;
    void install(const bridge::Reply& reply) const;

  private:
    config::UpdaterConfig config_;
};

}  // namespace parlune::updater
