/*
 * Runs downloadAttachmentToPath against a local canned HTTP server and a fake save dialog, and
 * checks both the answer and what is left on disk. A download passes through the address check,
 * the dialog, the fetch and the write, in that order. The failure tests break one stage and look
 * at what later stages would have left behind, such as a dialog question, a server request or a
 * saved file. A failed write must leave an existing target with its old content and add no stray
 * files to the folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "transfer/download.h"
#include "transfer_test_support.h"

namespace parlune::transfer {
namespace {

using transfer_test::CannedHttpServer;
using transfer_test::makeProbe;
using transfer_test::waitForAnswer;

// Answers every question at once with the answer it was given.
class FakeSaveDialog final : public platform::SaveDialog {
  public:
    // The answer takes one of three forms: a chosen path, an empty optional for a cancelled
    // dialog, or an error for a dialog that could not be shown.
    explicit FakeSaveDialog(platform::Result<std::optional<QString>> answer) : answer_(std::move(answer)) {}
    void ask(const QString& defaultFileName, Done done) override {
        asked.append(defaultFileName);
        done(answer_);
    }
    QStringList asked;

  private:
    platform::Result<std::optional<QString>> answer_;
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    // Gives a marker instead of empty bytes, so a file that cannot be opened is not mistaken for
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class DownloadAttachment : public ::testing::Test {
  protected:
    QString target(const QString& name = QStringLiteral("saved.bin")) const { return folder.filePath(name); }
    QStringList folderEntries() const {
        // Hidden entries are listed too, so a leftover temporary file with a leading dot would
        // also show up.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    std::shared_ptr<transfer_test::AnswerProbe> download(const QString& url, const QString& fileName,
                                                         platform::SaveDialog& dialog) {
        auto [probe, reply] = makeProbe();
        downloadAttachmentToPath(url, fileName, dialog, reply);
        EXPECT_TRUE(waitForAnswer(probe));
        // waitForAnswer lingers after the first answer, so this also catches a command that
        // answers twice.
        EXPECT_EQ(probe->calls, 1);
        return probe;
    }

    QTemporaryDir folder;
    CannedHttpServer server;
};

TEST_F(DownloadAttachment, FollowsARedirectAndSavesTheBody) {
    QByteArray body(300 * 1024, '\0');
    // Each byte is the low eight bits of i * 7. Because 7 is odd, the pattern passes through all
    // 256 values before it repeats, so zero bytes, line breaks and bytes above 127 must all
    // survive the transfer and the write.
    for (qsizetype i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
    server.route("/moved", {302, {{"Location", server.url("/file").toEncoded()}}, {}, {}});
    server.route("/file", {200, {{"Content-Type", "application/octet-stream"}}, body, {}});
    FakeSaveDialog dialog{std::optional<QString>(target())};

    const auto probe = download(server.url("/moved").toString(), QStringLiteral("con.txt"), dialog);

    ASSERT_TRUE(probe->answer->has_value()) << probe->answer->error().toStdString();
    EXPECT_EQ(probe->answer->value(), QJsonValue(target()));
    EXPECT_EQ(readFile(target()), body);
    // The proposed name con.txt is a reserved device name, so the dialog is offered _con.txt. The
    // file is still saved under the path the dialog returned, whatever name was proposed.
    EXPECT_EQ(dialog.asked, QStringList{QStringLiteral("_con.txt")});
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[1].path, "/file");
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("saved.bin")});
}

TEST_F(DownloadAttachment, ReplacesAnExistingFile) {
    // The old content is longer than the new, so overwriting in place without truncating would
    // leave a tail behind and fail the comparison.
    ASSERT_TRUE(writeFile(target(), "old content that is longer than the new one"));
    server.route("/file", {200, {}, "new", {}});
    FakeSaveDialog dialog{std::optional<QString>(target())};

    const auto probe = download(server.url("/file").toString(), QStringLiteral("a.txt"), dialog);

    ASSERT_TRUE(probe->answer->has_value());
    EXPECT_EQ(readFile(target()), "new");
}

TEST_F(DownloadAttachment, RefusesBadAddressesBeforeAskingWhereToSave) {
    const struct {
        const char* url;
        const char* error;
    } cases[] = {
        {"not a url", "Geçersiz dosya bağlantısı."},
        {"", "Geçersiz dosya bağlantısı."},
        {"/relative/file.png", "Geçersiz dosya bağlantısı."},
        {"http://", "Geçersiz dosya bağlantısı."},
        {"ftp://files.example.com/a.png", "Yalnızca http veya https dosyaları indirilebilir."},
        {"file:///etc/passwd", "Yalnızca http veya https dosyaları indirilebilir."},
        {"mailto:a@example.com", "Yalnızca http veya https dosyaları indirilebilir."},
    };
    for (const auto& [url, error] : cases) {
        // The dialog would supply a valid path, so the address is the one thing that can make
        // these rows fail.
        FakeSaveDialog dialog{std::optional<QString>(target())};
        const auto probe = download(QString::fromUtf8(url), QStringLiteral("a.png"), dialog);
        ASSERT_FALSE(probe->answer->has_value()) << url;
        EXPECT_EQ(probe->answer->error(), QString::fromUtf8(error)) << url;
        EXPECT_TRUE(dialog.asked.isEmpty()) << url;
    }
}

TEST_F(DownloadAttachment, CancelledOrFailedDialogFetchesNothing) {
    server.route("/file", {200, {}, "body", {}});

    FakeSaveDialog cancelled{std::optional<QString>()};
    const auto cancelProbe = download(server.url("/file").toString(), QStringLiteral("a.txt"), cancelled);
    ASSERT_TRUE(cancelProbe->answer->has_value());
    // Cancelling is a success with a null value, not an error, so the caller can tell it from a
    // dialog that failed to open.
    EXPECT_TRUE(cancelProbe->answer->value().isNull());

    FakeSaveDialog broken{std::unexpected(QStringLiteral("no display"))};
    const auto brokenProbe = download(server.url("/file").toString(), QStringLiteral("a.txt"), broken);
    ASSERT_FALSE(brokenProbe->answer->has_value());
    EXPECT_EQ(brokenProbe->answer->error(), QStringLiteral("Kaydetme penceresi açılamadı."));

    // The route exists and would have answered, so an empty list shows that the dialog is settled
    // before anything is fetched.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(DownloadAttachment, FailedFetchLeavesNoFile) {
    server.route("/broken", {500, {}, "oops", {}});
    // Announces more than it sends, then hangs up.
    server.route("/truncated", {200, {}, {}, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly a part"});
    CannedHttpServer closed;
    // The address is taken while the server still listens, since the system picks the port at that
    // moment. After close() a connection to that port is refused.
    const QUrl unreachable = closed.url("/file");
    closed.close();

    // "/missing" has no route and so gets a 404. The truncated row has its own message because the
    // 200 status did arrive and it was reading the body that failed.
    const struct {
        QString url;
        const char* error;
    } cases[] = {
        {server.url("/missing").toString(), "Dosya indirilemedi."},
        {server.url("/broken").toString(), "Dosya indirilemedi."},
        {unreachable.toString(), "Dosya indirilemedi."},
        {server.url("/truncated").toString(), "Dosya verisi okunamadı."},
    };
    for (const auto& [url, error] : cases) {
        FakeSaveDialog dialog{std::optional<QString>(target())};
        const auto probe = download(url, QStringLiteral("a.txt"), dialog);
        ASSERT_FALSE(probe->answer->has_value()) << url.toStdString();
        EXPECT_EQ(probe->answer->error(), QString::fromUtf8(error)) << url.toStdString();
        EXPECT_FALSE(QFile::exists(target())) << url.toStdString();
    }
}

TEST_F(DownloadAttachment, UnwritableTargetIsReported) {
    server.route("/file", {200, {}, "body", {}});
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a-folder")));
    const struct {
        QString path;
    } cases[] = {
        {target(QStringLiteral("a-folder"))},                 // the target is a directory
        {target(QStringLiteral("no-such-folder/file.txt"))},  // its folder does not exist
    };
    for (const auto& [path] : cases) {
        FakeSaveDialog dialog{std::optional<QString>(path)};
        const auto probe = download(server.url("/file").toString(), QStringLiteral("a.txt"), dialog);
        ASSERT_FALSE(probe->answer->has_value()) << path.toStdString();
        EXPECT_EQ(probe->answer->error(), QStringLiteral("Dosya diske yazılamadı.")) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(target(QStringLiteral("a-folder"))).isDir());
    // Only the directory made above may remain: no fragment was left behind, and the missing
    // folder was not created.
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("a-folder")});
}

TEST_F(DownloadAttachment, ReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(writeFile(target(), "old"));
    // Without write permission no entry can be created in the folder or renamed into it. The old
    // file itself stays writable, so a download that wrote into it directly would succeed here and
    // lose the old content.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    server.route("/file", {200, {}, "new", {}});
    FakeSaveDialog dialog{std::optional<QString>(target())};

    const auto probe = download(server.url("/file").toString(), QStringLiteral("a.txt"), dialog);
    // Restored before the assertions, because a failing ASSERT leaves the test at once and
    // QTemporaryDir needs write permission to remove the folder's content.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_FALSE(probe->answer->has_value());
    EXPECT_EQ(probe->answer->error(), QStringLiteral("Dosya diske yazılamadı."));
    EXPECT_EQ(readFile(target()), "old");
}

// A disk that fills up halfway through the write: the file the user chose to replace survives whole and
// no fragment is left beside it.
TEST_F(DownloadAttachment, WriteThatRunsOutOfSpaceKeepsTheOldFile) {
    ASSERT_TRUE(writeFile(target(), "old content"));
    const QByteArray big(1024 * 1024, 'x');

    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // The 1 MiB write hits this 64 KiB limit partway through. Only the soft limit is lowered, so
    // the process may raise it again without special rights.
    limited.rlim_cur = 64 * 1024;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // fail with EFBIG instead of dying
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto written = writeFileAtomically(target(), big);
    // The limit and the signal handler apply to the whole process. Both are put back right after
    // the one write and before any assertion on its result, so a failure here cannot disturb later
    // tests.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error(), QStringLiteral("Dosya diske yazılamadı."));
    EXPECT_EQ(readFile(target()), "old content");
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("saved.bin")});
}

}  // namespace
}  // namespace parlune::transfer
