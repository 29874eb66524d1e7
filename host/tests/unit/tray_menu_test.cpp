/*
 * Drives a freshly built tray menu and records what it asks the client to do. The fixture turns
 * each callback into one string in a shared log, so a test calls the menu state or the handlers
 * and then compares the log, or reads the enabled and checked flags of the Qt actions found by
 * object name. Each test starts with its own menu and an empty log.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <memory>
#include <vector>

#include "tray/tray_menu.h"

using namespace parlune::tray;

namespace {

class TrayMenuTest : public testing::Test {
  protected:
    // `built` is declared before `menu`, so it is initialised first and its pointer is ready for
    // the unique_ptr, which then owns the menu.
    TrayMenuTest() : built(buildTrayMenu(nullptr)), menu(built.menu) {
        actions.showMainWindow = [this] { log.push_back("show"); };
        actions.toggleMainWindow = [this] { log.push_back("toggle"); };
        actions.quit = [this] { log.push_back("quit"); };
        actions.emitTrayAction = [this](const QString& kind, const QString& presence) {
            // Null is spelled out to keep it apart from an empty string: "logout:null" against
            // "logout:".
            log.push_back((kind + ":" + (presence.isNull() ? "null" : presence)).toStdString());
        };
    }

    QAction* item(const char* id) const { return menu->findChild<QAction*>(id); }
    QMenu* presenceMenu() const { return menu->findChild<QMenu*>(); }

    TrayMenu built;
    std::unique_ptr<QMenu> menu;
    TrayActions actions;
    std::vector<std::string> log;
};

TEST_F(TrayMenuTest, StartsSignedOutWithOnlineChecked) {
    ASSERT_NE(presenceMenu(), nullptr);
    EXPECT_EQ(presenceMenu()->title(), "Durum değiştir");
    EXPECT_FALSE(presenceMenu()->isEnabled());
    EXPECT_FALSE(item("logout")->isEnabled());
    EXPECT_TRUE(item("show")->isEnabled());
    EXPECT_TRUE(item("quit")->isEnabled());
    EXPECT_EQ(item("show")->text(), "Parlune'i Göster");
    EXPECT_EQ(item("quit")->text(), "Uygulamayı kapat");
    EXPECT_EQ(built.state.checkedPresence(), "online");
}

TEST_F(TrayMenuTest, SyncSetsEnabledStatesAndExactlyOneMark) {
    const struct {
        bool signedIn;
        const char* preference;
        const char* checked;
    } cases[] = {
        {true, "idle", "idle"},       {false, "dnd", "dnd"},
        {true, "offline", "offline"}, {true, "Online", "online"},  // not a known text: logged, online
        {true, " idle", "online"},    {false, "", "online"},
    };
    for (const auto& c : cases) {
        // Unknown text is not an error for sync: " idle", with its leading space, succeeds and
        // ends on online. The choice is also applied while signed out, as the dnd case shows.
        ASSERT_TRUE(built.state.sync(c.signedIn, c.preference).has_value());
        EXPECT_EQ(presenceMenu()->isEnabled(), c.signedIn) << c.preference;
        EXPECT_EQ(presenceMenu()->menuAction()->isEnabled(), c.signedIn);
        EXPECT_EQ(item("logout")->isEnabled(), c.signedIn);
        EXPECT_EQ(built.state.checkedPresence(), c.checked) << c.preference;
        int marks = 0;
        for (const char* id : {"presence_online", "presence_idle", "presence_dnd", "presence_offline"}) {
            marks += item(id)->isChecked() ? 1 : 0;
        }
        EXPECT_EQ(marks, 1);
    }
}

TEST_F(TrayMenuTest, MenuItemsDispatchByIdentifier) {
    // Seven identifiers give five log entries, because "presence_bogus" and "unknown" must leave
    // no trace.
    for (const char* id :
         {"show", "logout", "presence_dnd", "presence_dnd", "presence_bogus", "unknown", "quit"}) {
        handleMenuItem(id, &built.state, actions);
    }
    // Choosing the already checked presence still tells the client.
    EXPECT_EQ(
        log, (std::vector<std::string>{"show", "logout:null", "setPresence:dnd", "setPresence:dnd", "quit"}));
    EXPECT_EQ(built.state.checkedPresence(), "dnd");
}

TEST_F(TrayMenuTest, PresenceChoiceWithoutStateStillReachesTheClient) {
    handlePresenceMenuAction("idle", nullptr, actions);
    EXPECT_EQ(log, std::vector<std::string>{"setPresence:idle"});
}

TEST_F(TrayMenuTest, SyncFailsWhenTheMenuIsGone) {
    const TrayMenuState state = built.state;
    // Deleting the menu deletes its child objects too, so the copied state has nothing left to
    // update and must report that.
    menu.reset();
    EXPECT_FALSE(state.sync(true, "online").has_value());
}

}  // namespace
