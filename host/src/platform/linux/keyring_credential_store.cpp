// The token pair in the Secret Service keyring (through qtkeychain) when the session bus has one,
// otherwise in an owner-only file.

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLibrary>
#include <QObject>
#include <memory>

#include "platform/linux/file_credential_store.h"
#include "platform/platform.h"

namespace parlune::platform {
namespace {

const QString kService = QStringLiteral("com.kivo.parlune.beta");
const QString kKey = QStringLiteral("session");
const QString kSecretsBusName = QStringLiteral("org.freedesktop.secrets");

// qtkeychain reaches the Secret Service through libsecret, loaded at run time; without it every job
// fails with a vague "unknown error", so the file is the only place that works.
bool libsecretLoadable() {
    QLibrary libsecret(QStringLiteral("secret-1"), 0);
    return libsecret.load();
}

bool keyringOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const QDBusReply<bool> running = bus.interface()->isServiceRegistered(kSecretsBusName);
    if (running.isValid() && running.value()) return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kSecretsBusName);
}

QString keyringFailure(const QKeychain::Job& job) {
    return QStringLiteral("The keyring refused the stored session: %1").arg(job.errorString());
}

class KeyringCredentialStore final : public CredentialStore {
  public:
    void load(Loaded done) override {
        auto* job = new QKeychain::ReadPasswordJob(kService, context_.get());
        prepare(*job);
        QObject::connect(
            job, &QKeychain::Job::finished, context_.get(), [this, done](QKeychain::Job* finished) {
                const auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
                switch (read->error()) {
                    case QKeychain::NoError: {
                        auto tokens = decodeTokenPair(read->textData().toUtf8());
                        if (!tokens) {
                            done(std::unexpected(
                                QStringLiteral("The stored session in the keyring is corrupt.")));
                            return;
                        }
                        done(std::optional<TokenPair>(std::move(*tokens)));
                        return;
                    }
                    // Nothing in the keyring: a session saved while no keyring ran may still be in the file.
                    case QKeychain::EntryNotFound:
                    case QKeychain::NoBackendAvailable:
                        done(file_.loadNow());
                        return;
                    default:
                        done(std::unexpected(keyringFailure(*read)));
                }
            });
        job->start();
    }

    void save(const TokenPair& tokens, Done done) override {
        auto* job = new QKeychain::WritePasswordJob(kService, context_.get());
        prepare(*job);
        job->setTextData(QString::fromUtf8(encodeTokenPair(tokens)));
        QObject::connect(job, &QKeychain::Job::finished, context_.get(),
                         [this, done, tokens](QKeychain::Job* finished) {
                             if (finished->error() == QKeychain::NoError) {
                                 // The keyring has it now: no copy stays behind in a file.
                                 if (auto removed = file_.clearNow(); !removed)
                                     qWarning("%s", qPrintable(removed.error()));
                                 done({});
                             } else if (finished->error() == QKeychain::NoBackendAvailable) {
                                 // A keyring service is on the bus but qtkeychain found no way to it.
                                 done(file_.saveNow(tokens));
                             } else {
                                 done(std::unexpected(keyringFailure(*finished)));
                             }
                         });
        job->start();
    }

    void clear(Done done) override {
        auto* job = new QKeychain::DeletePasswordJob(kService, context_.get());
        prepare(*job);
        QObject::connect(job, &QKeychain::Job::finished, context_.get(),
                         [this, done](QKeychain::Job* finished) {
                             const auto error = finished->error();
                             if (error != QKeychain::NoError && error != QKeychain::EntryNotFound &&
                                 error != QKeychain::NoBackendAvailable) {
                                 done(std::unexpected(keyringFailure(*finished)));
                                 return;
                             }
                             done(file_.clearNow());
                         });
        job->start();
    }

  private:
    static void prepare(QKeychain::Job& job) {
        job.setKey(kKey);
        job.setAutoDelete(true);
        // qtkeychain's own fallback would keep the tokens in plain QSettings.
        job.setInsecureFallback(false);
    }

    FileCredentialStore file_;
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

}  // namespace

std::unique_ptr<CredentialStore> makeCredentialStore() {
    if (libsecretLoadable() && keyringOnSessionBus()) return std::make_unique<KeyringCredentialStore>();
    return std::make_unique<FileCredentialStore>();
}

}  // namespace parlune::platform
