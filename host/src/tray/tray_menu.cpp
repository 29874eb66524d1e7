/*
 * Builds the tray menu, keeps its items in step with the session, and routes clicks by item id to
 * the caller's actions. Presence is tracked by index: the items, their labels and kPresences share
 * one order, so a position found in one is used in the others. A presence click updates the check
 * marks first and then emits the action, whereas sync changes only the menu.
 */
#include "tray/tray_menu.h"

#include <QLoggingCategory>
#include <algorithm>
#include <string>

namespace parlune::tray {

namespace {

Q_LOGGING_CATEGORY(trayLog, "parlune.tray")

std::expected<void, QString> setEnabled(QObject* item, bool enabled) {
    if (auto* menu = qobject_cast<QMenu*>(item)) {
        menu->setEnabled(enabled);
        // A disabled submenu must not be reachable through its entry in the parent menu either.
        menu->menuAction()->setEnabled(enabled);
        return {};
    }
    if (auto* action = qobject_cast<QAction*>(item)) {
        action->setEnabled(enabled);
        return {};
    }
    // A null item also ends here, because qobject_cast of null gives null in both tests above.
    return std::unexpected(QStringLiteral("tray menu item is gone"));
}

}  // namespace

std::expected<void, QString> TrayMenuState::setPresence(const QString& presence) const {
    // An unknown presence is logged and falls back to the first entry, so one item still ends up
    // checked.
    size_t chosen = 0;
    const auto known = std::find_if(kPresences.begin(), kPresences.end(),
                                    [&](const char* name) { return presence == QLatin1String(name); });
    if (known == kPresences.end()) {
        qCWarning(trayLog).noquote() << "unknown presence preference received: \"" + presence + "\"";
    } else {
        chosen = static_cast<size_t>(known - kPresences.begin());
    }
    // Every item is set, not just the chosen one, because no action group keeps them exclusive.
    // This also restores the mark when the user clicks the item already checked, which Qt has just
    // toggled off. setChecked does not emit triggered, so the click handler is not run again.
    for (size_t i = 0; i < presenceItems_.size(); ++i) {
        if (presenceItems_[i].isNull()) return std::unexpected(QStringLiteral("tray presence item is gone"));
        presenceItems_[i]->setChecked(i == chosen);
    }
    return {};
}

std::expected<void, QString> TrayMenuState::sync(bool isAuthenticated,
                                                 const QString& presencePreference) const {
    // The steps stop at the first item that is gone, leaving the later ones as they were.
    if (auto done = setEnabled(presenceMenu_.data(), isAuthenticated); !done) return done;
    if (auto done = setEnabled(logoutItem_.data(), isAuthenticated); !done) return done;
    return setPresence(presencePreference);
}

// Returns the first checked item's name, or a null string when none is checked.
QString TrayMenuState::checkedPresence() const {
    for (size_t i = 0; i < presenceItems_.size(); ++i) {
        if (!presenceItems_[i].isNull() && presenceItems_[i]->isChecked())
            return QLatin1String(kPresences[i]);
    }
    return {};
}

TrayMenu buildTrayMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    auto item = [](QMenu* owner, const char* id, const QString& label) {
        QAction* action = owner->addAction(label);
        // The object name is the id that click handling relies on; an item without one would get
        // no handler.
        action->setObjectName(QLatin1String(id));
        return action;
    };
    item(menu, "show", QStringLiteral("Parlune'i Göster"));

    QMenu* presenceMenu = menu->addMenu(QStringLiteral("Durum değiştir"));
    const std::array<QString, 4> labels = {QStringLiteral("Çevrim içi"), QStringLiteral("Dışarıda"),
                                           QStringLiteral("Meşgul"), QStringLiteral("Çevrim dışı")};
    std::array<QAction*, 4> presenceItems{};
    for (size_t i = 0; i < kPresences.size(); ++i) {
        // The temporary string lives until the end of this statement, long enough for item() to
        // copy it into the object name.
        presenceItems[i] = item(presenceMenu, ("presence_" + std::string(kPresences[i])).c_str(), labels[i]);
        presenceItems[i]->setCheckable(true);
        presenceItems[i]->setChecked(i == 0);
    }
    // Presence and logout start disabled, and stay so until sync reports a signed-in user.
    presenceMenu->setEnabled(false);
    presenceMenu->menuAction()->setEnabled(false);

    menu->addSeparator();
    QAction* logout = item(menu, "logout", QStringLiteral("Çıkış yap"));
    logout->setEnabled(false);
    item(menu, "quit", QStringLiteral("Uygulamayı kapat"));

    return TrayMenu{menu, TrayMenuState(presenceMenu, logout, presenceItems)};
}

void handlePresenceMenuAction(const QString& presence, const TrayMenuState* state,
                              const TrayActions& actions) {
    // The result is dropped on purpose: a missing menu item must not keep the action from being
    // emitted. With a null state only the check marks are skipped.
    if (state != nullptr) (void)state->setPresence(presence);
    actions.emitTrayAction(QStringLiteral("setPresence"), presence);
}

void handleMenuItem(const QString& itemId, const TrayMenuState* state, const TrayActions& actions) {
    if (itemId == u"show") {
        actions.showMainWindow();
    } else if (itemId == u"quit") {
        actions.quit();
    } else if (itemId == u"logout") {
        actions.emitTrayAction(QStringLiteral("logout"), QString());
    } else if (itemId.startsWith(u"presence_")) {
        // 9 is the length of "presence_", so "presence_x" leaves "x". A name not in kPresences is
        // ignored here and never reaches setPresence's fallback.
        const QString presence = itemId.mid(9);
        if (std::any_of(kPresences.begin(), kPresences.end(),
                        [&](const char* p) { return presence == QLatin1String(p); })) {
            handlePresenceMenuAction(presence, state, actions);
        }
    }
}

}  // namespace parlune::tray
