#pragma once

#include <span>

#include "app/asset_table.h"

namespace parlune::app {

// Builds the host and runs it until the user quits. Returns the process's exit status.
int runApplication(int argc, char** argv, std::span<const EmbeddedAsset> assets);

}  // namespace parlune::app
