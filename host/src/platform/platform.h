#pragma once

// Every operating-system call the host makes goes through one of these interfaces. Each OS has its
// own folder (linux/ now, macos/ later) implementing them, and the factories below pick that OS's
// implementation at build time.

#include <QObject>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace parlune::platform {

template <typename T>
using Result = std::expected<T, QString>;
using Status = std::expected<void, QString>;

// System notifications.
class Notifier {
  public:
    virtual ~Notifier() = default;
    // true, false, or nullopt while undecided.
    virtual std::optional<bool> isPermissionGranted() = 0;
    // "granted", "denied" or "default".
    virtual QString requestPermission() = 0;
    // Fire and forget: failures are logged, never reported.
    virtual void notify(const QString& title, const QString& body) = 0;
};

// Launch at login: the OS starts the canonical executable with exactly ["--hidden"].
class LaunchAtLogin {
  public:
    virtual ~LaunchAtLogin() = default;
    virtual Result<bool> isEnabled() = 0;
    virtual Status enable() = 0;
    virtual Status disable() = 0;
};

// System-wide key combinations, in the accelerator syntax the client writes ("CommandOrControl+Shift+K").
class GlobalShortcuts : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~GlobalShortcuts() override = default;
    // Fails when the accelerator cannot be read or another application holds the combination.
    virtual Status registerShortcut(const QString& accelerator) = 0;
    virtual Status unregisterShortcut(const QString& accelerator) = 0;
    virtual bool isRegistered(const QString& accelerator) const = 0;
  signals:
    // One signal per press and per release; `accelerator` is the string the shortcut was registered with.
    void triggered(const QString& accelerator, int id, bool pressed);
};

// "parlune:" links: the ones the process started with, and those a later launch hands over.
class DeepLinks : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~DeepLinks() override = default;
    virtual QStringList current() const = 0;
    // Starts receiving links from later launches. Called once, after the handover check below failed.
    virtual void listen() = 0;
  signals:
    void newUrls(const QStringList& urls);
};

// Hands `urls` to an already running instance. true when one took them (this process should exit).
bool handOverToRunningInstance(const QStringList& urls);

// Opens an http(s) address in the user's default browser without a shell, without waiting.
class BrowserLauncher {
  public:
    virtual ~BrowserLauncher() = default;
    // The error is the text the host answers with ("Varsayılan tarayıcı başlatılamadı.").
    virtual Status open(const QString& url) = 0;
};

// The standard save dialog. Main thread only; answers asynchronously so the event loop keeps running.
class SaveDialog {
  public:
    virtual ~SaveDialog() = default;
    // Answers the chosen path, nullopt when the user cancelled, or an error when no dialog could be shown.
    using Done = std::function<void(Result<std::optional<QString>>)>;
    virtual void ask(const QString& defaultFileName, Done done) = 0;
};

// The signed-in user's token pair: the OS keyring when one is running, an owner-only file otherwise.
struct TokenPair {
    QString accessToken;
    QString refreshToken;
};
class CredentialStore {
  public:
    virtual ~CredentialStore() = default;
    using Loaded = std::function<void(Result<std::optional<TokenPair>>)>;
    using Done = std::function<void(Status)>;
    virtual void load(Loaded done) = 0;
    virtual void save(const TokenPair& tokens, Done done) = 0;
    virtual void clear(Done done) = 0;
};

std::unique_ptr<Notifier> makeNotifier();
std::unique_ptr<LaunchAtLogin> makeLaunchAtLogin();
std::unique_ptr<GlobalShortcuts> makeGlobalShortcuts();
std::unique_ptr<DeepLinks> makeDeepLinks(const QStringList& arguments);
std::unique_ptr<BrowserLauncher> makeBrowserLauncher();
std::unique_ptr<SaveDialog> makeSaveDialog();
std::unique_ptr<CredentialStore> makeCredentialStore();

}  // namespace parlune::platform
