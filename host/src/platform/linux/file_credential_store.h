#pragma once

// The token pair in an owner-only file, for sessions without a keyring on the bus.

#include <QObject>
#include <QString>
#include <memory>

#include "platform/platform.h"

namespace parlune::platform {

// The file's contents: a JSON object {accessToken, refreshToken}; the keyring stores the same text.
QByteArray encodeTokenPair(const TokenPair& tokens);
// nullopt when the text is not such an object.
std::optional<TokenPair> decodeTokenPair(const QByteArray& text);

class FileCredentialStore final : public CredentialStore {
  public:
    // Empty means the default: <GenericDataLocation>/parlune/session.json, looked up when used.
    explicit FileCredentialStore(QString path = {});

    // Each answer is delivered through the event loop of the thread that made the store, never from
    // inside the call.
    void load(Loaded done) override;
    void save(const TokenPair& tokens, Done done) override;
    void clear(Done done) override;

    // The same operations, answered at once; the keyring store uses them for its fallback and cleanup.
    Result<std::optional<TokenPair>> loadNow() const;
    Status saveNow(const TokenPair& tokens) const;
    Status clearNow() const;

    QString path() const;

  private:
    QString path_;
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

}  // namespace parlune::platform
