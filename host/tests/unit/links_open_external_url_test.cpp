#include <gtest/gtest.h>

#include <stdexcept>

#include "links/open_external_url.h"
#include "transfer_test_support.h"

namespace parlune::links {
namespace {

using transfer_test::makeProbe;
using transfer_test::waitForAnswer;

// Records what it was asked to open; answers with a preset outcome.
class FakeBrowserLauncher final : public platform::BrowserLauncher {
  public:
    enum class Outcome { Opened, Failed, Throws };
    explicit FakeBrowserLauncher(Outcome outcome = Outcome::Opened) : outcome_(outcome) {}
    platform::Status open(const QString& url) override {
        opened.append(url);
        if (outcome_ == Outcome::Throws) throw std::runtime_error("launcher broke");
        if (outcome_ == Outcome::Failed)
            return std::unexpected(QStringLiteral("Varsayılan tarayıcı başlatılamadı."));
        return {};
    }
    QStringList opened;

  private:
    Outcome outcome_;
};

std::shared_ptr<transfer_test::AnswerProbe> openUrl(const QString& url, FakeBrowserLauncher& launcher) {
    auto [probe, reply] = makeProbe();
    openExternalUrl(url, launcher, reply);
    EXPECT_TRUE(waitForAnswer(probe)) << url.toStdString();
    EXPECT_EQ(probe->calls, 1);
    return probe;
}

TEST(OpenExternalUrl, OpensTheNormalisedAddress) {
    const struct {
        const char* url;
        const char* opened;
    } cases[] = {
        {"HTTP://Example.COM/a b", "http://example.com/a%20b"},
        {"https://bücher.example/straße?q=ö x#Bölüm",
         "https://xn--bcher-kva.example/stra%C3%9Fe?q=%C3%B6%20x#B%C3%B6l%C3%BCm"},
        {"https://WWW.Example.com", "https://www.example.com/"},
        {"http://example.com:80/x", "http://example.com/x"},
        {"https://example.com:8443/x", "https://example.com:8443/x"},
        {"https://example.com/a/../b/./c", "https://example.com/b/c"},
        {"  https://example.com/x\n", "https://example.com/x"},
        {"https://example.com/\"<>`{}|", "https://example.com/%22%3C%3E%60%7B%7D%7C"},
        {"https://example.com/search?q=a&b=%20c", "https://example.com/search?q=a&b=%20c"},
    };
    for (const auto& [url, opened] : cases) {
        FakeBrowserLauncher launcher;
        const auto probe = openUrl(QString::fromUtf8(url), launcher);
        ASSERT_TRUE(probe->answer->has_value()) << url;
        EXPECT_TRUE(probe->answer->value().isNull());
        EXPECT_EQ(launcher.opened, QStringList{QString::fromUtf8(opened)}) << url;
    }
}

TEST(OpenExternalUrl, RefusesWhatIsNotAWebAddress) {
    const struct {
        const char* url;
        const char* error;
    } cases[] = {
        {"", "Geçersiz bağlantı."},
        {"not a url", "Geçersiz bağlantı."},
        {"example.com/page", "Geçersiz bağlantı."},
        {"//example.com/page", "Geçersiz bağlantı."},
        {"http://", "Geçersiz bağlantı."},
        {"http://exa mple.com/", "Geçersiz bağlantı."},
        {"ftp://example.com/file", "Yalnızca http veya https bağlantıları açılabilir."},
        {"mailto:someone@example.com", "Yalnızca http veya https bağlantıları açılabilir."},
        {"javascript:alert(1)", "Yalnızca http veya https bağlantıları açılabilir."},
        {"file:///etc/passwd", "Yalnızca http veya https bağlantıları açılabilir."},
        {"parlune://invite/abc", "Yalnızca http veya https bağlantıları açılabilir."},
    };
    for (const auto& [url, error] : cases) {
        FakeBrowserLauncher launcher;
        const auto probe = openUrl(QString::fromUtf8(url), launcher);
        ASSERT_FALSE(probe->answer->has_value()) << url;
        EXPECT_EQ(probe->answer->error(), QString::fromUtf8(error)) << url;
        EXPECT_TRUE(launcher.opened.isEmpty()) << url;
    }
}

TEST(OpenExternalUrl, ReportsLauncherFailures) {
    FakeBrowserLauncher failing(FakeBrowserLauncher::Outcome::Failed);
    const auto failed = openUrl(QStringLiteral("https://example.com/"), failing);
    ASSERT_FALSE(failed->answer->has_value());
    EXPECT_EQ(failed->answer->error(), QStringLiteral("Varsayılan tarayıcı başlatılamadı."));

    FakeBrowserLauncher throwing(FakeBrowserLauncher::Outcome::Throws);
    const auto thrown = openUrl(QStringLiteral("https://example.com/"), throwing);
    ASSERT_FALSE(thrown->answer->has_value());
    EXPECT_EQ(thrown->answer->error(), QStringLiteral("Bağlantı açılamadı."));
}

}  // namespace
}  // namespace parlune::links
