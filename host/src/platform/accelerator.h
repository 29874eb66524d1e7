#pragma once

// Reads the accelerator strings the client writes for global shortcuts ("CommandOrControl+Shift+K").
// Pure and OS-independent: each OS maps the parsed result onto its own key codes.

#include <QString>
#include <Qt>
#include <expected>

namespace parlune::platform {

struct Accelerator {
    enum Modifier : unsigned {
        CommandOrControl = 1u << 0,  // Command on macOS, Control elsewhere.
        Alt = 1u << 1,               // Option on macOS.
        Shift = 1u << 2,
    };

    unsigned modifiers = 0;
    Qt::Key key = Qt::Key_unknown;

    // Stable across runs and registrations: modifiers and key packed into one small positive number, so
    // the same combination always reports the same id, whatever letter case or modifier order it was
    // written in.
    int id() const;

    friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

// Zero or more modifiers ("CommandOrControl" or its short form "CmdOrCtrl", "Alt", "Shift"; any order,
// each at most once), then exactly one key, joined with "+"; names in any letter case. Keys: A-Z, 0-9,
// F1-F24, Space, Up, Down, Left, Right, Escape, Enter, Tab, Backspace, Delete, Home, End, PageUp, PageDown.
// The error says what could not be read.
std::expected<Accelerator, QString> parseAccelerator(const QString& text);

}  // namespace parlune::platform
