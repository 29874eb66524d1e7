// Global shortcuts as passive key grabs on the X11 root windows. Wayland offers no equivalent to an
// ordinary client, so without an X11 connection every registration fails with a clear message.

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xproto.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/accelerator.h"
#include "platform/platform.h"

// After the xcb headers: keysym.h only defines XK_ macros.
#include <X11/keysym.h>

namespace parlune::platform {
namespace {

// Without detectable autorepeat the server turns a held key into release/press pairs carrying the same
// timestamp. A release therefore waits this long for its twin press before it is reported.
constexpr std::chrono::milliseconds kRepeatWindow{40};

// xcb hands replies and errors over as malloc'ed blocks that belong to the caller, so they must go
// back through free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct KeySymbolsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};

// Relies on letters, digits and function keys being contiguous in both Qt and X11, so an offset is
// enough: Key_C is Key_A + 2 and becomes XK_a + 2, which is XK_c. Letters map to the lowercase
// keysym, the one a key carries without Shift; Shift itself is asked for through the modifier
// mask.
xcb_keysym_t keysymFor(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + static_cast<xcb_keysym_t>(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return XK_0 + static_cast<xcb_keysym_t>(key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return XK_F1 + static_cast<xcb_keysym_t>(key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Space:
            return XK_space;
        case Qt::Key_Up:
            return XK_Up;
        case Qt::Key_Down:
            return XK_Down;
        case Qt::Key_Left:
            return XK_Left;
        case Qt::Key_Right:
            return XK_Right;
        case Qt::Key_Escape:
            return XK_Escape;
        case Qt::Key_Return:
            return XK_Return;
        case Qt::Key_Tab:
            return XK_Tab;
        case Qt::Key_Backspace:
            return XK_BackSpace;
        case Qt::Key_Delete:
            return XK_Delete;
        case Qt::Key_Home:
            return XK_Home;
        case Qt::Key_End:
            return XK_End;
        case Qt::Key_PageUp:
            return XK_Page_Up;
        case Qt::Key_PageDown:
            return XK_Page_Down;
        default:
            return XCB_NO_SYMBOL;
    }
}

// Which ModN bits Alt and NumLock sit on depends on the keyboard mapping; Mod1 and Mod2 almost always.
struct ModifierMasks {
    // These defaults stand when the server sends no mapping, or when no row holds the keysym
    // looked for.
    uint16_t alt = XCB_MOD_MASK_1;
    uint16_t numLock = XCB_MOD_MASK_2;
};

// Asks the server which keycodes drive each modifier, then turns those keycodes back into keysyms
// to see where Alt and NumLock sit. The first row that holds the keysym wins, so Alt_L on Mod1 and
// Alt_R on Mod5 give Mod1.
ModifierMasks readModifierMasks(xcb_connection_t* connection, xcb_key_symbols_t* symbols) {
    ModifierMasks masks;
    XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!reply) return masks;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    bool altFound = false;
    bool numLockFound = false;
    // Rows 3 to 7 are Mod1 to Mod5; Shift, Lock and Control have fixed bits.
    for (int row = 3; row < 8; ++row) {
        // The row number is the bit number: row 3 gives 0x08 (Mod1), row 4 gives 0x10 (Mod2).
        const auto mask = static_cast<uint16_t>(1u << row);
        for (int i = 0; i < perModifier; ++i) {
            // The table is flat, row after row: with 4 keycodes per modifier, row 4 starts at
            // index 16. Unused slots hold 0.
            const xcb_keycode_t keycode = keycodes[row * perModifier + i];
            if (keycode == 0) continue;
            // The keysym may sit in a shifted or second-group column of the key, so the first
            // column alone is not enough.
            for (int column = 0; column < 4; ++column) {
                const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols, keycode, column);
                if (sym == XK_Num_Lock && !numLockFound) {
                    masks.numLock = mask;
                    numLockFound = true;
                }
                if ((sym == XK_Alt_L || sym == XK_Alt_R) && !altFound) {
                    masks.alt = mask;
                    altFound = true;
                }
            }
        }
    }
    return masks;
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// Registrations are compared by their parsed form, not by their text. Each one keeps the exact
// keycodes and masks it was grabbed with, because ungrabbing has to name the same combinations.
// The server then sends those keys to the root windows, where the event filter picks them up and
// turns them into triggered signals.
class X11GlobalShortcuts final : public GlobalShortcuts, public QAbstractNativeEventFilter {
  public:
    // A null connection is accepted: the object exists, holds no roots and installs no filter, and
    // registerShortcut reports the reason. With a connection, the application object must already
    // exist.
    explicit X11GlobalShortcuts(xcb_connection_t* connection) : connection_(connection) {
        if (!connection_) return;
        // A grab holds for one root window only, and each X screen has its own root.
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem; xcb_screen_next(&it)) {
            roots_.push_back(it.data->root);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11GlobalShortcuts() override {
        // Without the application the connection is already closed, and with it every grab.
        if (!connection_ || !QCoreApplication::instance()) return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        for (const auto& registration : registrations_) ungrab(registration);
        // xcb only buffers requests; without the flush the ungrabs might not reach the server.
        xcb_flush(connection_);
    }

    // The text is parsed before the connection is checked, so a malformed accelerator gets its own
    // error even without X11. Nothing is stored until every grab has succeeded.
    Status registerShortcut(const QString& accelerator) override {
        const auto parsed = parseAccelerator(accelerator);
        if (!parsed) return std::unexpected(parsed.error());
        if (!connection_) {
            return std::unexpected(QStringLiteral("Global shortcuts need an X11 session; %1 cannot be "
                                                  "registered without one.")
                                       .arg(quoted(accelerator)));
        }
        // The combination is already held, perhaps under another spelling. Only the text is
        // replaced, so later signals carry the latest one, and the press state is kept.
        if (auto* existing = find(*parsed)) {
            existing->accelerator = accelerator;
            return {};
        }

        // Read afresh for each registration, so the grab follows the keyboard mapping of this
        // moment.
        const std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter> symbols(
            xcb_key_symbols_alloc(connection_));
        if (!symbols) return std::unexpected(QStringLiteral("The keyboard mapping could not be read."));
        const ModifierMasks masks = readModifierMasks(connection_, symbols.get());

        Registration registration;
        registration.accelerator = accelerator;
        registration.parsed = *parsed;
        if (parsed->modifiers & Accelerator::CommandOrControl) registration.modifiers |= XCB_MOD_MASK_CONTROL;
        if (parsed->modifiers & Accelerator::Alt) registration.modifiers |= masks.alt;
        if (parsed->modifiers & Accelerator::Shift) registration.modifiers |= XCB_MOD_MASK_SHIFT;
        // The bits to ignore when comparing a key event. With NumLock on Mod2 this is 0x02 | 0x10
        // = 0x12.
        registration.lockMasks = static_cast<uint16_t>(XCB_MOD_MASK_LOCK | masks.numLock);

        // One keysym can sit on several keys, so this is a list, ended by XCB_NO_SYMBOL. It may
        // also be null, which the loop treats as empty.
        const XcbReply<xcb_keycode_t> keycodes(
            xcb_key_symbols_get_keycode(symbols.get(), keysymFor(parsed->key)));
        for (const xcb_keycode_t* k = keycodes.get(); k && *k != XCB_NO_SYMBOL; ++k) {
            // A keycode listed twice would only repeat the same grabs.
            if (std::find(registration.keycodes.begin(), registration.keycodes.end(), *k) ==
                registration.keycodes.end()) {
                registration.keycodes.push_back(*k);
            }
        }
        if (registration.keycodes.empty()) {
            return std::unexpected(
                QStringLiteral("The keyboard has no key for the shortcut %1.").arg(quoted(accelerator)));
        }

        // A grab can succeed in part, for instance when another client holds just the CapsLock
        // variant. Everything is released again, so a failed registration leaves no key captured.
        if (auto grabbed = grab(registration); !grabbed) {
            ungrab(registration);
            xcb_flush(connection_);
            return grabbed;
        }
        registrations_.push_back(std::move(registration));
        return {};
    }

    // A combination that is not registered counts as success; only text that cannot be parsed is
    // an error.
    Status unregisterShortcut(const QString& accelerator) override {
        const auto parsed = parseAccelerator(accelerator);
        if (!parsed) return std::unexpected(parsed.error());
        const auto it = std::find_if(registrations_.begin(), registrations_.end(),
                                     [&](const Registration& r) { return r.parsed == *parsed; });
        if (it == registrations_.end()) return {};
        // Must come before the erase, which destroys the keycodes and masks that the ungrab reads.
        ungrab(*it);
        xcb_flush(connection_);
        registrations_.erase(it);
        return {};
    }

    bool isRegistered(const QString& accelerator) const override {
        const auto parsed = parseAccelerator(accelerator);
        return parsed && std::any_of(registrations_.begin(), registrations_.end(),
                                     [&](const Registration& r) { return r.parsed == *parsed; });
    }

    // Returning true ends the event here, so Qt does not deliver it as typing; false lets it go on
    // as usual.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || registrations_.empty()) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent with SendEvent. Masking it off leaves the type: 0x82 reads
        // as 2, a key press.
        const uint8_t type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
        // xcb_key_release_event_t is the same structure.
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // A grabbed key reports the root as its event window. Keys typed into one of Qt's own
        // windows name that window and pass through.
        if (std::find(roots_.begin(), roots_.end(), key->event) == roots_.end()) return false;
        return type == XCB_KEY_PRESS ? onPress(*key) : onRelease(*key);
    }

  private:
    // One grabbed combination and its key state: idle, pressed, or pressed with a release waiting
    // out kRepeatWindow. From the last state it goes back to pressed if the twin press arrives,
    // otherwise to idle.
    struct Registration {
        QString accelerator;
        Accelerator parsed;
        std::vector<xcb_keycode_t> keycodes;
        // Holds no lock bits, so it can be compared with an event's state once lockMasks is
        // removed.
        uint16_t modifiers = 0;
        uint16_t lockMasks = 0;
        // True from the reported press until the matching release is reported, including while
        // that release is still pending.
        bool pressed = false;
        bool releasePending = false;
        // Server time of the pending release; it has meaning only while releasePending is set.
        xcb_timestamp_t releaseTime = 0;

        bool hasKeycode(xcb_keycode_t keycode) const {
            return std::find(keycodes.begin(), keycodes.end(), keycode) != keycodes.end();
        }
    };

    // The pointer leads into registrations_, so it is valid only until a registration is added or
    // removed.
    Registration* find(const Accelerator& parsed) {
        for (auto& r : registrations_) {
            if (r.parsed == parsed) return &r;
        }
        return nullptr;
    }

    Registration* findById(int id) {
        for (auto& r : registrations_) {
            if (r.parsed.id() == id) return &r;
        }
        return nullptr;
    }

    // The same combination with CapsLock, NumLock or both on, so that neither lock disables it.
    static std::array<uint16_t, 4> lockVariants(const Registration& r) {
        // Taking out the CapsLock bit leaves NumLock. For Ctrl+Shift (0x05) with NumLock on 0x10,
        // the four variants are 0x05, 0x07, 0x15 and 0x17.
        const auto numLock = static_cast<uint16_t>(r.lockMasks & ~XCB_MOD_MASK_LOCK);
        return {r.modifiers, static_cast<uint16_t>(r.modifiers | XCB_MOD_MASK_LOCK),
                static_cast<uint16_t>(r.modifiers | numLock),
                static_cast<uint16_t>(r.modifiers | XCB_MOD_MASK_LOCK | numLock)};
    }

    // Sends the requests for every root, keycode and lock variant first and waits for answers
    // afterwards, which avoids a round trip per grab. On failure the grabs that succeeded stay in
    // place; the caller has to release them.
    Status grab(const Registration& r) {
        std::vector<xcb_void_cookie_t> cookies;
        for (const xcb_window_t root : roots_) {
            for (const xcb_keycode_t keycode : r.keycodes) {
                for (const uint16_t modifiers : lockVariants(r)) {
                    // owner_events off: the combination goes to the root window even while one of our own
                    // windows has the focus, so the page never sees it as typing.
                    cookies.push_back(xcb_grab_key_checked(connection_, 0, root, modifiers, keycode,
                                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
                }
            }
        }
        // Collect every answer before deciding, so no error is left behind for Qt's handler to log.
        uint8_t firstError = 0;
        for (const auto cookie : cookies) {
            // A null result means the grab succeeded.
            const XcbReply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
            if (error && firstError == 0) firstError = error->error_code;
        }
        // The server answers Access when another client already holds the same key and modifiers
        // on that window.
        if (firstError == XCB_ACCESS) {
            return std::unexpected(QStringLiteral("The shortcut %1 is already taken by another application.")
                                       .arg(quoted(r.accelerator)));
        }
        if (firstError != 0) {
            return std::unexpected(QStringLiteral("The X server refused the shortcut %1 (error %2).")
                                       .arg(quoted(r.accelerator))
                                       .arg(firstError));
        }
        return {};
    }

    // Only queues the requests; the caller must flush.
    void ungrab(const Registration& r) {
        // Ungrabbing only ever releases this client's own grabs.
        for (const xcb_window_t root : roots_) {
            for (const xcb_keycode_t keycode : r.keycodes) {
                for (const uint16_t modifiers : lockVariants(r)) {
                    xcb_ungrab_key(connection_, keycode, root, modifiers);
                }
            }
        }
    }

    bool onPress(const xcb_key_press_event_t& key) {
        for (auto& r : registrations_) {
            if (!r.hasKeycode(key.detail)) continue;
            // The low byte of the state holds the modifiers, the bits above it mouse buttons and
            // the keyboard group. Ctrl with NumLock on arrives as 0x14; without the lock bits 0x12
            // it is 0x04, plain Control.
            if ((key.state & 0xff & ~r.lockMasks) != r.modifiers) continue;
            // A press has met a release that is still waiting. Release and press both at time 1000
            // are autorepeat, and nothing is reported. A press at 1025 is a real second one, so
            // the held-back release goes out first and listeners see release, then press. The
            // timer later finds nothing pending.
            if (r.releasePending) {
                r.releasePending = false;
                if (r.releaseTime == key.time) return true;  // Autorepeat: the key never went up.
                r.pressed = false;
                emit triggered(r.accelerator, r.parsed.id(), false);
            }
            // With detectable autorepeat a held key sends presses only; report the first.
            if (r.pressed) return true;
            r.pressed = true;
            emit triggered(r.accelerator, r.parsed.id(), true);
            return true;
        }
        return false;
    }

    bool onRelease(const xcb_key_press_event_t& key) {
        // Matched by key alone: the modifiers may already be up when the key itself is released.
        for (auto& r : registrations_) {
            // Skipping combinations that are not pressed matters when two share a key: with Ctrl+K
            // and Alt+K registered, only the one that was pressed gets the release.
            if (!r.pressed || r.releasePending || !r.hasKeycode(key.detail)) continue;
            r.releasePending = true;
            r.releaseTime = key.time;
            const int id = r.parsed.id();
            const xcb_timestamp_t time = key.time;
            // The timer carries the id and not a pointer, since registrations_ may change before
            // it fires. With this object as its context, it is dropped when the object is
            // destroyed.
            QTimer::singleShot(kRepeatWindow, this, [this, id, time] {
                Registration* pending = findById(id);
                // Does nothing if the shortcut was unregistered, if a press settled the release,
                // or if a later release with its own timer is now pending.
                if (!pending || !pending->releasePending || pending->releaseTime != time) return;
                pending->releasePending = false;
                pending->pressed = false;
                emit triggered(pending->accelerator, id, false);
            });
            return true;
        }
        return false;
    }

    // Borrowed from Qt's platform plugin and not closed here; null without X11.
    xcb_connection_t* connection_ = nullptr;
    std::vector<xcb_window_t> roots_;
    std::vector<Registration> registrations_;
};

}  // namespace

// Returns an object even without X11 or a GUI application; the null connection then makes
// registerShortcut fail with its message.
std::unique_ptr<GlobalShortcuts> makeGlobalShortcuts() {
    xcb_connection_t* connection = nullptr;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>()) {
            connection = x11->connection();
        }
    }
    return std::make_unique<X11GlobalShortcuts>(connection);
}

}  // namespace parlune::platform
