#pragma once

// Launch at login through an XDG autostart entry, which every freedesktop session starts at login.

#include <QString>
#include <QStringList>

#include "platform/platform.h"

namespace parlune::platform {

// The Exec value of a desktop entry that runs `argv` as given: each argument quoted and escaped per the
// Desktop Entry rules, so spaces, quotes, backslashes, "$", "`" and "%" reach the program unchanged.
QString desktopEntryExec(const QStringList& argv);

class XdgAutostart final : public LaunchAtLogin {
  public:
    // Empty values mean the defaults: $XDG_CONFIG_HOME/autostart/parlune.desktop and the canonical path of
    // the running executable, both looked up when used.
    explicit XdgAutostart(QString entryPath = {}, QString executable = {});

    Result<bool> isEnabled() override;
    Status enable() override;
    Status disable() override;

    QString entryPath() const;

  private:
    QString entryPath_;
    QString executable_;
};

}  // namespace parlune::platform
