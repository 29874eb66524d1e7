#pragma once

#include "platform/platform.h"

namespace parlune::platform {

// Qt's file dialog in save mode (the desktop's native one where the platform theme offers it), shown
// without blocking the event loop.
class QtSaveDialog final : public SaveDialog {
  public:
    void ask(const QString& defaultFileName, Done done) override;
};

}  // namespace parlune::platform
