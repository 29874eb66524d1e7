/*
 * Assembles the tray from the menu built elsewhere, wires clicks to the given actions and shows
 * the icon. Menu items are told apart by object name, which handleMenuItem receives as the id.
 */
#include "tray/tray_icon.h"

namespace parlune::tray {

Tray setupTray(const QIcon& icon, const TrayActions& actions) {
    TrayMenu built = buildTrayMenu(nullptr);
    Tray tray;
    tray.menu.reset(built.menu);
    tray.state = std::make_unique<TrayMenuState>(built.state);

    // The state lives on the heap, so this pointer stays valid when the Tray is moved; it must not
    // be used after the Tray's state is destroyed.
    const TrayMenuState* state = tray.state.get();
    const auto connectItems = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            // Separators and the entry that opens a submenu have no object name and need no
            // handler.
            if (action->objectName().isEmpty()) continue;
            QObject::connect(action, &QAction::triggered, menu, [id = action->objectName(), state, actions] {
                handleMenuItem(id, state, actions);
            });
        }
    };
    connectItems(tray.menu.get());
    for (QMenu* submenu : tray.menu->findChildren<QMenu*>()) connectItems(submenu);

    tray.icon = std::make_unique<QSystemTrayIcon>(icon);
    tray.icon->setToolTip(QStringLiteral("Parlune"));
    tray.icon->setContextMenu(tray.menu.get());
    // Trigger is the platform's plain (left) click; double and middle clicks are ignored.
    QObject::connect(tray.icon.get(), &QSystemTrayIcon::activated,
                     [actions](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) actions.toggleMainWindow();
                     });
    tray.icon->show();
    return tray;
}

}  // namespace parlune::tray
