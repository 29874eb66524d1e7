#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <array>
#include <expected>
#include <functional>

namespace parlune::tray {

inline constexpr std::array<const char*, 4> kPresences = {"online", "idle", "dnd", "offline"};

// Handles to the live menu objects that a sync changes. Read-only once built.
class TrayMenuState {
  public:
    TrayMenuState(QMenu* presenceMenu, QAction* logoutItem, std::array<QAction*, 4> presenceItems)
        : presenceMenu_(presenceMenu), logoutItem_(logoutItem) {
        for (size_t i = 0; i < presenceItems.size(); ++i) presenceItems_[i] = presenceItems[i];
    }

    // Checks exactly the item of `presence` ("online", "idle", "dnd", "offline"); any other text is
    // logged and treated as online.
    std::expected<void, QString> setPresence(const QString& presence) const;

    // The client's truth about the session: enables the presence submenu and sign-out item when signed
    // in, then sets the marks (also when signed out: the client sends its stored preference).
    std::expected<void, QString> sync(bool isAuthenticated, const QString& presencePreference) const;

    QString checkedPresence() const;

  private:
    QPointer<QMenu> presenceMenu_;
    QPointer<QAction> logoutItem_;
    std::array<QPointer<QAction>, 4> presenceItems_;
};

// What the tray asks the rest of the application to do.
struct TrayActions {
    std::function<void()> showMainWindow;
    std::function<void()> toggleMainWindow;
    std::function<void()> quit;
    // "parlune://tray-action" with the given kind and presence (empty for none).
    std::function<void(const QString& kind, const QString& presence)> emitTrayAction;
};

// The tray's menu, built on `parent`. Owns nothing but the menu objects (children of `parent`).
struct TrayMenu {
    QMenu* menu = nullptr;
    TrayMenuState state;
};
TrayMenu buildTrayMenu(QWidget* parent);

// Dispatches a chosen menu item by its identifier ("show", "quit", "logout", "presence_idle", …).
void handleMenuItem(const QString& itemId, const TrayMenuState* state, const TrayActions& actions);

// A presence chosen in the tray: the marks change at once, then the client is told.
void handlePresenceMenuAction(const QString& presence, const TrayMenuState* state,
                              const TrayActions& actions);

inline constexpr char kSyncFailed[] = "Tray menüsü güncellenemedi.";

}  // namespace parlune::tray
