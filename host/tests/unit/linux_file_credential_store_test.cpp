/*
 * Exercises the file that keeps the access and refresh tokens: round trips, permissions, damaged
 * contents and a folder that cannot be made. The store reports through callbacks, which the
 * fixture's load, save and clear turn into plain return values by running the event loop until the
 * answer comes. A result has two layers: the outer one tells failure from success, the inner one
 * whether tokens were stored.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "platform/linux/file_credential_store.h"

namespace parlune::platform {
namespace {

// The store answers through the event loop; these wait for that answer.
template <typename T>
T await(const std::function<void(std::function<void(T)>)>& start) {
    std::optional<T> answer;
    // The callback writes to a local by reference, so it must run before this function returns.
    // The loop below ends only once it has, and a store that never answers would hang the test
    // here.
    start([&](T value) { answer = std::move(value); });
    EXPECT_FALSE(answer.has_value()) << "answered from inside the call";
    while (!answer) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::move(*answer);
}

class FileCredentialStoreTest : public testing::Test {
  protected:
    Result<std::optional<TokenPair>> load() {
        // The type is spelled out because it cannot be deduced from a lambda passed as a
        // std::function.
        return await<Result<std::optional<TokenPair>>>([&](auto done) { store.load(done); });
    }
    Status save(const TokenPair& tokens) {
        return await<Status>([&](auto done) { store.save(tokens, done); });
    }
    Status clear() {
        return await<Status>([&](auto done) { store.clear(done); });
    }
    static mode_t modeOf(const QString& path) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask drops the file type bits and leaves the permissions.
        return info.st_mode & 0777;
    }

    QTemporaryDir dir;
    // The parlune folder does not exist yet; the first save has to create it. The members depend
    // on each other in this order, since path uses dir and store uses path.
    QString path = dir.path() + QStringLiteral("/parlune/session.json");
    FileCredentialStore store{path};
};

TEST_F(FileCredentialStoreTest, SaveLoadClearRoundTrip) {
    // A missing file is a success that holds no tokens, not an error.
    auto empty = load();
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->has_value());

    ASSERT_TRUE(save({QStringLiteral("access-1"), QStringLiteral("refresh-1")}).has_value());
    ASSERT_TRUE(save({QStringLiteral("access-2"), QStringLiteral("refresh \"2\" ü")}).has_value());
    auto loaded = load();
    ASSERT_TRUE(loaded.has_value() && loaded->has_value());
    EXPECT_EQ((*loaded)->accessToken, QStringLiteral("access-2"));
    EXPECT_EQ((*loaded)->refreshToken, QStringLiteral("refresh \"2\" ü"));

    ASSERT_TRUE(clear().has_value());
    EXPECT_FALSE(QFile::exists(path));
    auto cleared = load();
    ASSERT_TRUE(cleared.has_value());
    EXPECT_FALSE(cleared->has_value());
    EXPECT_TRUE(clear().has_value());
}

TEST_F(FileCredentialStoreTest, FileAndNewFolderAreOwnerOnlyWhateverTheUmask) {
    // With a umask of 0 nothing is masked away, so the owner-only modes must come from the store
    // itself. The umask belongs to the whole process and is put back before an assertion can
    // return.
    const mode_t previous = ::umask(0);
    const auto saved = save({QStringLiteral("a"), QStringLiteral("r")});
    ::umask(previous);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(dir.path() + QStringLiteral("/parlune")), 0700u);
}

TEST_F(FileCredentialStoreTest, AFileOpenedUpByHandIsMadePrivateAgainOnSave) {
    ASSERT_TRUE(save({QStringLiteral("a"), QStringLiteral("r")}).has_value());
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(save({QStringLiteral("b"), QStringLiteral("s")}).has_value());
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST_F(FileCredentialStoreTest, ACorruptFileIsAnErrorAndIsKept) {
    ASSERT_TRUE(save({QStringLiteral("a"), QStringLiteral("r")}).has_value());
    // An object cut off before its end, an array, and a number where a string belongs.
    for (const QByteArray& contents : {QByteArray("{\"accessToken\":\"a\""), QByteArray("[]"),
                                       QByteArray("{\"accessToken\":\"a\",\"refreshToken\":7}")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        const auto loaded = load();
        ASSERT_FALSE(loaded.has_value()) << contents.constData();
        // The message names the file but must not quote what is in it, since that holds tokens.
        EXPECT_TRUE(loaded.error().contains(path));
        EXPECT_FALSE(loaded.error().contains(QStringLiteral("accessToken")));
        ASSERT_TRUE(QFile::exists(path));
    }
}

TEST_F(FileCredentialStoreTest, AnUnwritableFolderIsAnError) {
    // A plain file under the folder's name stops its creation whatever rights the user has.
    QFile blocker(dir.path() + QStringLiteral("/parlune"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto saved = save({QStringLiteral("a"), QStringLiteral("r")});
    ASSERT_FALSE(saved.has_value());
    EXPECT_FALSE(saved.error().isEmpty());
}

TEST(TokenPairText, RoundTripsAndRejectsOtherShapes) {
    const auto decoded = decodeTokenPair(encodeTokenPair({QStringLiteral("x"), QStringLiteral("y")}));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->accessToken, QStringLiteral("x"));
    EXPECT_EQ(decoded->refreshToken, QStringLiteral("y"));
    // Both tokens are required; one alone is refused, as is empty text.
    EXPECT_FALSE(decodeTokenPair("{\"accessToken\":\"x\"}").has_value());
    EXPECT_FALSE(decodeTokenPair("").has_value());
}

}  // namespace
}  // namespace parlune::platform
