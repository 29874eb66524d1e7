/*
 * Registers the requests through which the page reaches the window, shortcuts, notifications,
 * credentials, events, deep links and autostart. Handlers turn checked JSON arguments into calls
 * on the host's services and turn the results into an Answer, with JSON null for success without a
 * value. Most answer at once through addSync(); the credential requests reply from a callback. The
 * window and bridge are references to pointers, read anew on each request, so either may be null
 * at registration and set later.
 */
#include "bridge/platform_requests.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QWindow>
#include <memory>

namespace parlune::bridge {

namespace {

constexpr auto kPlatform = RequestKind::Platform;

// Used for names that are registered only to be refused. dispatch() tests the grant first, so the
// page sees this text only for a granted name; without the grant it gets the "not allowed" answer.
QString notOffered(const QString& name) {
    return QStringLiteral("\"%1\" is not offered by this host").arg(name);
}

Answer fromStatus(const platform::Status& status) {
    if (!status) return fail(status.error());
    return QJsonValue::Null;
}

// Which callback channel each registered accelerator reports to.
struct ShortcutChannels {
    // One channel per accelerator: inserting an accelerator again replaces the channel it had.
    QHash<QString, qint64> channelByAccelerator;
};

void registerWindowRequests(RequestRegistry& registry, app::MainWindow*& window) {
    // Every window request names its window; this host has only "main".
    const auto onWindow = [&registry, &window](const QString& name,
                                               std::function<Answer(app::MainWindow&)> run) {
        // The handler outlives this function, so it keeps its own copy of run. Capturing window by
        // reference binds to the caller's pointer and not to the parameter, so it stays valid
        // after the return and shows later changes.
        registry.addSync(name, kPlatform, {{"label", ArgType::String}},
                         [&window, run](const QJsonObject& args) -> Answer {
                             const QString label = args["label"].toString();
                             // The null test must come first, since label() needs a window. A
                             // missing window and an unknown label get the same answer.
                             if (window == nullptr || label != window->label()) {
                                 return fail(QStringLiteral("window \"%1\" not found").arg(label));
                             }
                             return run(*window);
                         });
    };
    // Adapts an action without a result to the signature onWindow() expects. Whatever the action
    // returns is dropped, so the page gets null once the call has been made: "window.close"
    // answers null even if the window ignores the close event.
    const auto done = [](auto&& action) {
        return [action](app::MainWindow& w) -> Answer {
            action(w);
            return QJsonValue::Null;
        };
    };

    onWindow("window.isFocused", [](app::MainWindow& w) -> Answer { return w.isActiveWindow(); });
    onWindow("window.isVisible", [](app::MainWindow& w) -> Answer { return w.isVisible(); });
    onWindow("window.isMinimized", [](app::MainWindow& w) -> Answer { return w.isMinimized(); });
    onWindow("window.isMaximized", [](app::MainWindow& w) -> Answer { return w.isMaximized(); });
    onWindow("window.isFullscreen", [](app::MainWindow& w) -> Answer { return w.isFullScreen(); });
    onWindow("window.title", [](app::MainWindow& w) -> Answer { return w.windowTitle(); });
    onWindow("window.scaleFactor", [](app::MainWindow& w) -> Answer { return w.devicePixelRatioF(); });
    // The size leaves out the window frame and is in device-independent pixels: with a scale
    // factor of 2, a width of 800 covers 1600 physical pixels.
    onWindow("window.innerSize", [](app::MainWindow& w) -> Answer {
        return QJsonObject{{"width", w.width()}, {"height", w.height()}};
    });
    // Unlike width() and height(), x() and y() include the window frame, so this is the corner of
    // the frame and not of the content.
    onWindow("window.outerPosition", [](app::MainWindow& w) -> Answer {
        return QJsonObject{{"x", w.x()}, {"y", w.y()}};
    });

    onWindow("window.close", done([](app::MainWindow& w) { w.close(); }));
    onWindow("window.minimize", done([](app::MainWindow& w) { w.showMinimized(); }));
    onWindow("window.toggleMaximize", done([](app::MainWindow& w) { w.toggleMaximized(); }));
    // Clears only the minimized bit and keeps the others, so a window that was maximized before it
    // was minimized comes back maximized.
    onWindow("window.unminimize",
             done([](app::MainWindow& w) { w.setWindowState(w.windowState() & ~Qt::WindowMinimized); }));
    onWindow("window.show", done([](app::MainWindow& w) { w.show(); }));
    // Two steps: raise() puts the window on top of the stack, and activateWindow() asks for the
    // keyboard focus.
    onWindow("window.setFocus", done([](app::MainWindow& w) {
                 w.raise();
                 w.activateWindow();
             }));
    // Not wrapped in done() because the move can fail: windowHandle() is null until the widget has
    // a native window, and startSystemMove() returns false where the platform does not support it.
    onWindow("window.startDragging", [](app::MainWindow& w) -> Answer {
        // The window manager moves the window until the button is released.
        if (w.windowHandle() == nullptr || !w.windowHandle()->startSystemMove()) {
            return fail(QStringLiteral("the window system cannot move this window"));
        }
        return QJsonValue::Null;
    });
    // Registered directly because onWindow() declares only the label. "value" must be present and
    // an object, but its content is not read.
    registry.addSync(
        "window.requestUserAttention", kPlatform, {{"label", ArgType::String}, {"value", ArgType::Object}},
        [&window](const QJsonObject& args) -> Answer {
            if (window == nullptr || args["label"].toString() != window->label()) {
                return fail(QStringLiteral("window \"%1\" not found").arg(args["label"].toString()));
            }
            // Without a duration the alert lasts until the window becomes active; it does nothing
            // if the window is active already.
            QApplication::alert(window);
            return QJsonValue::Null;
        });
}

void registerShortcutRequests(RequestRegistry& registry, platform::GlobalShortcuts& shortcuts,
                              BridgeHost*& bridge) {
    // Shared by the trigger, register and unregister lambdas, which outlive this function; the map
    // lives until the last of them is destroyed.
    auto channels = std::make_shared<ShortcutChannels>();
    QObject::connect(&shortcuts, &platform::GlobalShortcuts::triggered, &shortcuts,
                     [channels, &bridge](const QString& accelerator, int id, bool pressed) {
                         // An accelerator without a channel, or a trigger while there is no
                         // bridge, is dropped silently.
                         const auto found = channels->channelByAccelerator.constFind(accelerator);
                         if (found == channels->channelByAccelerator.constEnd() || bridge == nullptr) return;
                         // Press and release are separate messages on the same channel, for
                         // example {"shortcut":"Ctrl+K","id":3,"state":"Pressed"} and then the
                         // same with "Released".
                         bridge->sendToChannel(*found,
                                               QJsonObject{{"shortcut", accelerator},
                                                           {"id", id},
                                                           {"state", pressed ? "Pressed" : "Released"}});
                     });

    registry.addSync("globalShortcut.register", kPlatform,
                     {{"shortcuts", ArgType::StringList}, {"handler", ArgType::Channel}},
                     [&shortcuts, channels](const QJsonObject& args) -> Answer {
                         const QStringList accelerators = stringListArgument(args, "shortcuts");
                         const auto channel = static_cast<qint64>(args["handler"].toDouble());
                         QStringList taken;
                         for (const QString& accelerator : accelerators) {
                             // For the list A, B, C where C fails, A and B are unregistered, their
                             // channels are removed, and the page gets the error for C.
                             if (auto done = shortcuts.registerShortcut(accelerator); !done) {
                                 // All or nothing: release what this request already took.
                                 for (const QString& undo : taken) {
                                     (void)shortcuts.unregisterShortcut(undo);
                                     channels->channelByAccelerator.remove(undo);
                                 }
                                 return fail(done.error());
                             }
                             // Recorded only after registration succeeds, so the undo loop does
                             // not touch the accelerator that failed.
                             taken << accelerator;
                             channels->channelByAccelerator.insert(accelerator, channel);
                         }
                         return QJsonValue::Null;
                     });
    registry.addSync("globalShortcut.unregister", kPlatform, {{"shortcuts", ArgType::StringList}},
                     [&shortcuts, channels](const QJsonObject& args) -> Answer {
                         for (const QString& accelerator : stringListArgument(args, "shortcuts")) {
                             // The channel goes first, so triggers stop reaching the page even if
                             // the release below fails. The first failure ends the loop;
                             // accelerators already released stay released.
                             channels->channelByAccelerator.remove(accelerator);
                             if (auto done = shortcuts.unregisterShortcut(accelerator); !done)
                                 return fail(done.error());
                         }
                         return QJsonValue::Null;
                     });
    registry.addSync("globalShortcut.isRegistered", kPlatform, {{"shortcut", ArgType::String}},
                     [&shortcuts](const QJsonObject& args) -> Answer {
                         // Asks the shortcut service and not the channel map.
                         return shortcuts.isRegistered(args["shortcut"].toString());
                     });
}

void registerNotificationRequests(RequestRegistry& registry, platform::Notifier& notifier) {
    registry.addSync("notification.isPermissionGranted", kPlatform, {},
                     [&notifier](const QJsonObject&) -> Answer {
                         const std::optional<bool> granted = notifier.isPermissionGranted();
                         // Three answers are possible: true, false, or null when the notifier has
                         // no value to give. Both branches are spelled as QJsonValue so that the
                         // conditional has one type.
                         return granted ? QJsonValue(*granted) : QJsonValue(QJsonValue::Null);
                     });
    registry.addSync("notification.requestPermission", kPlatform, {},
                     [&notifier](const QJsonObject&) -> Answer { return notifier.requestPermission(); });
    registry.addSync(
        "notification.notify", kPlatform, {{"options", ArgType::Object}},
        [&notifier](const QJsonObject& args) -> Answer {
            const QJsonObject options = args["options"].toObject();
            // The argument rule proves only that "options" is an object, so the title is tested
            // here. The body is optional: toString() gives an empty string when it is missing or
            // not a string.
            if (!options["title"].isString()) {
                return fail(QStringLiteral(
                    "invalid arguments for \"notification.notify\": \"options.title\" must be a string"));
            }
            notifier.notify(options["title"].toString(), options["body"].toString());
            return QJsonValue::Null;
        });
    for (const char* name : {"notification.registerActionTypes", "notification.listenForActions"}) {
        // The lambda keeps only the pointer, which stays valid because string literals live as
        // long as the program.
        registry.addSync(name, kPlatform, {},
                         [name](const QJsonObject&) -> Answer { return fail(notOffered(name)); });
    }
}

void registerCredentialRequests(RequestRegistry& registry, platform::CredentialStore& store) {
    registry.add(
        "credentials.load", kPlatform, {}, [&store](const QJsonObject&, const RequestContext&, Reply reply) {
            // The reply moves into the callback, so the request stays open until the store calls
            // back.
            store.load(
                [reply = std::move(reply)](platform::Result<std::optional<platform::TokenPair>> loaded) {
                    // Two layers to unwrap: the outer result says whether loading worked, the
                    // inner optional whether a pair is stored. Nothing stored is a success
                    // answered with null, not an error.
                    if (!loaded) return reply(fail(loaded.error()));
                    if (!loaded->has_value()) return reply(QJsonValue::Null);
                    reply(QJsonObject{{"accessToken", (*loaded)->accessToken},
                                      {"refreshToken", (*loaded)->refreshToken}});
                });
        });
    registry.add(
        "credentials.save", kPlatform, {{"accessToken", ArgType::String}, {"refreshToken", ArgType::String}},
        [&store](const QJsonObject& args, const RequestContext&, Reply reply) {
            // The pair is filled by position, access token first. Both are strings, so swapping
            // them would still compile.
            store.save({args["accessToken"].toString(), args["refreshToken"].toString()},
                       [reply = std::move(reply)](platform::Status done) { reply(fromStatus(done)); });
        });
    registry.add(
        "credentials.clear", kPlatform, {}, [&store](const QJsonObject&, const RequestContext&, Reply reply) {
            store.clear([reply = std::move(reply)](platform::Status done) { reply(fromStatus(done)); });
        });
}

}  // namespace

// The notifier, shortcuts and credentials pointers are dereferenced during this call and must be
// set before it. The deep link and autostart pointers are read only when a request comes. The
// config is captured by reference and must also outlive the registry's use.
void registerPlatformRequests(RequestRegistry& registry, app::HostServices& services,
                              const config::HostConfig& config, app::MainWindow*& window,
                              BridgeHost*& bridge) {
    registry.addSync("app.getName", kPlatform, {},
                     [&config](const QJsonObject&) -> Answer { return config.productName; });
    registry.addSync("app.getVersion", kPlatform, {},
                     [&config](const QJsonObject&) -> Answer { return config.version; });
    registry.addSync("app.getIdentifier", kPlatform, {},
                     [&config](const QJsonObject&) -> Answer { return config.identifier; });
    // qVersion() reports the Qt library loaded at run time, which can differ from the one the host
    // was built against.
    registry.addSync("app.getFrameworkVersion", kPlatform, {},
                     [](const QJsonObject&) -> Answer { return QString::fromLatin1(qVersion()); });

    registry.addSync("event.emit", kPlatform, {{"event", ArgType::String}},
                     [&bridge](const QJsonObject& args) -> Answer {
                         // "payload" is not declared in the rules, so it is passed on unchecked
                         // and may be any JSON value or absent. Without a bridge the event is
                         // dropped and the request still succeeds.
                         if (bridge != nullptr) bridge->emitEvent(args["event"].toString(), args["payload"]);
                         return QJsonValue::Null;
                     });
    registry.addSync(
        "event.emitTo", kPlatform, {{"target", ArgType::String}, {"event", ArgType::String}},
        [&bridge, &window](const QJsonObject& args) -> Answer {
            // Another target is no error here, unlike in the window requests: nothing is emitted
            // and the answer is null.
            if (bridge != nullptr && window != nullptr && args["target"].toString() == window->label()) {
                bridge->emitEvent(args["event"].toString(), args["payload"]);
            }
            return QJsonValue::Null;
        });

    registry.addSync("deepLink.getCurrent", kPlatform, {}, [&services](const QJsonObject&) -> Answer {
        const QStringList urls = services.deepLinks->current();
        // No links is answered with null and not with an empty array, so the page must test for
        // null before it reads the list.
        if (urls.isEmpty()) return QJsonValue::Null;
        return QJsonArray::fromStringList(urls);
    });

    registry.addSync("autostart.isEnabled", kPlatform, {}, [&services](const QJsonObject&) -> Answer {
        const auto enabled = services.launchAtLogin->isEnabled();
        // This tests whether the query failed, not whether autostart is off; a successful "off"
        // passes and is answered as false below.
        if (!enabled) return fail(enabled.error());
        return *enabled;
    });
    registry.addSync("autostart.enable", kPlatform, {}, [&services](const QJsonObject&) {
        return fromStatus(services.launchAtLogin->enable());
    });
    registry.addSync("autostart.disable", kPlatform, {}, [&services](const QJsonObject&) {
        return fromStatus(services.launchAtLogin->disable());
    });

    // The updater service is known but never granted: the page updates only through the two commands.
    for (const char* name : {"updater.check", "updater.downloadAndInstall"}) {
        registry.addSync(name, kPlatform, {},
                         [name](const QJsonObject&) -> Answer { return fail(notOffered(name)); });
    }

    registerNotificationRequests(registry, *services.notifier);
    registerShortcutRequests(registry, *services.shortcuts, bridge);
    registerWindowRequests(registry, window);
    registerCredentialRequests(registry, *services.credentials);
}

}  // namespace parlune::bridge
