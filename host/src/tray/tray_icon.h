#pragma once

#include <QIcon>
#include <QSystemTrayIcon>
#include <memory>

#include "tray/tray_menu.h"

namespace parlune::tray {

// The tray icon with its menu: right click opens the menu, a released left click toggles the window.
struct Tray {
    std::unique_ptr<QMenu> menu;  // top-level menus have no parent widget
    std::unique_ptr<QSystemTrayIcon> icon;
    std::unique_ptr<TrayMenuState> state;
};

Tray setupTray(const QIcon& icon, const TrayActions& actions);

}  // namespace parlune::tray
