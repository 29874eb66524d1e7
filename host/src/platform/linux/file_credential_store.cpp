#include "platform/linux/file_credential_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace parlune::platform {
namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnly | QFileDevice::ExeOwner;

// Error texts name the file but never its contents.
QString failure(const QString& what, const QFileDevice& file) {
    return QStringLiteral("The stored session %1 %2: %3").arg(file.fileName(), what, file.errorString());
}

}  // namespace

QByteArray encodeTokenPair(const TokenPair& tokens) {
    return QJsonDocument(QJsonObject{{QStringLiteral("accessToken"), tokens.accessToken},
                                     {QStringLiteral("refreshToken"), tokens.refreshToken}})
        .toJson(QJsonDocument::Compact);
}

std::optional<TokenPair> decodeTokenPair(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonValue access = document.object().value(QStringLiteral("accessToken"));
    const QJsonValue refresh = document.object().value(QStringLiteral("refreshToken"));
    if (!access.isString() || !refresh.isString()) return std::nullopt;
    return TokenPair{access.toString(), refresh.toString()};
}

FileCredentialStore::FileCredentialStore(QString path) : path_(std::move(path)) {}

QString FileCredentialStore::path() const {
    if (!path_.isEmpty()) return path_;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/parlune/session.json");
}

Result<std::optional<TokenPair>> FileCredentialStore::loadNow() const {
    QFile file(path());
    if (!file.exists()) return std::optional<TokenPair>();
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(failure(QStringLiteral("cannot be read"), file));
    const QByteArray text = file.readAll();
    // saveNow creates the file empty before the first write; empty means that write never finished.
    if (text.isEmpty()) return std::optional<TokenPair>();
    auto tokens = decodeTokenPair(text);
    if (!tokens) {
        // Kept as it is: deleting it would sign the user out without a trace of why.
        return std::unexpected(QStringLiteral("The stored session %1 is corrupt; remove it to sign in again.")
                                   .arg(file.fileName()));
    }
    return tokens;
}

Status FileCredentialStore::saveNow(const TokenPair& tokens) const {
    const QString target = path();
    const QString folder = QFileInfo(target).absolutePath();
    // A folder made here is owner-only too; an existing one is left as it is (it may hold other data).
    if (!QFileInfo::exists(folder) &&
        !(QDir().mkpath(QFileInfo(folder).absolutePath()) && QDir().mkdir(folder, kOwnerOnlyFolder))) {
        return std::unexpected(
            QStringLiteral("The folder for the stored session %1 cannot be created.").arg(target));
    }

    // QSaveFile gives a new file's temporary copy the default mode (umask permitting group and world
    // reads), but copies an existing file's mode. So the file exists, owner-only, before it is written.
    QFile existing(target);
    if (!existing.exists()) {
        if (!existing.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
            return std::unexpected(failure(QStringLiteral("cannot be created"), existing));
        }
        existing.close();
    } else if (!existing.setPermissions(kOwnerOnly)) {
        return std::unexpected(failure(QStringLiteral("cannot be made private"), existing));
    }

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(failure(QStringLiteral("cannot be written"), file));
    const QByteArray text = encodeTokenPair(tokens);
    if (file.write(text) != text.size() || !file.commit()) {
        return std::unexpected(failure(QStringLiteral("cannot be written"), file));
    }
    return {};
}

Status FileCredentialStore::clearNow() const {
    QFile file(path());
    if (!file.exists() || file.remove()) return {};
    return std::unexpected(failure(QStringLiteral("cannot be removed"), file));
}

void FileCredentialStore::load(Loaded done) {
    QMetaObject::invokeMethod(
        context_.get(), [done = std::move(done), result = loadNow()] { done(result); }, Qt::QueuedConnection);
}

void FileCredentialStore::save(const TokenPair& tokens, Done done) {
    QMetaObject::invokeMethod(
        context_.get(), [done = std::move(done), result = saveNow(tokens)] { done(result); },
        Qt::QueuedConnection);
}

void FileCredentialStore::clear(Done done) {
    QMetaObject::invokeMethod(
        context_.get(), [done = std::move(done), result = clearNow()] { done(result); },
        Qt::QueuedConnection);
}

}  // namespace parlune::platform
