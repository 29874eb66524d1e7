#include <gtest/gtest.h>

#include "app/app_origins.h"

namespace parlune::app {
namespace {

TEST(SameOrigin, ComparesSchemeHostAndPort) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"https://localhost:5173/", "https://localhost:5173/deep/path?q=1#f", true},
        {"https://localhost:5173/", "HTTPS://LOCALHOST:5173/", true},
        {"https://localhost/", "https://localhost:443/", true},
        {"https://localhost:5173/", "https://user:pw@localhost:5173/", true},
        {"https://localhost:5173/", "http://localhost:5173/", false},
        {"https://localhost:5173/", "https://localhost:5174/", false},
        {"https://localhost:5173/", "https://127.0.0.1:5173/", false},
        {"https://localhost:5173/", "https://localhost:5173@evil.example/", false},
        {"https://localhost:5173/", "https://localhost:5173.evil.example/", false},
        {"https://localhost:5173/", "https://evil.example/?https://localhost:5173", false},
        // Opaque origins equal nothing, not even themselves.
        {"data:text/html,x", "data:text/html,x", false},
        {"about:blank", "about:blank", false},
    };
    for (const auto& [a, b, same] : cases) {
        EXPECT_EQ(sameOrigin(QUrl(a), QUrl(b)), same) << a << " vs " << b;
    }
}

TEST(AppOrigins, TheWindowNavigatesOnlyToTheApplicationsOwnPages) {
    const AppOrigins production;
    const AppOrigins development(QUrl("https://localhost:5173/"));
    const struct {
        const char* url;
        bool production;
        bool development;
    } cases[] = {
        {"parlune-app://localhost/index.html", true, true},
        {"parlune-app://localhost/servers/42?tab=pins#m9", true, true},
        {"parlune-app://elsewhere/index.html", false, false},
        {"data:text/html,<script>alert(1)</script>", false, false},
        {"data:text/html;base64,PGgxPmZha2U8L2gxPg==", false, false},
        {"about:blank", false, false},
        {"about:srcdoc", false, false},
        {"blob:parlune-app://localhost/4f1c0a", false, false},
        {"file:///etc/passwd", false, false},
        {"https://example.org/elsewhere", false, false},
        {"https://localhost:5173/index.html", false, true},
        {"https://localhost:5173@evil.example/", false, false},
        {"https://localhost:5173.evil.example/", false, false},
        {"http://localhost:5173/", false, false},
        {"https://localhost:5174/", false, false},
    };
    for (const auto& [url, inProduction, inDevelopment] : cases) {
        EXPECT_EQ(production.contains(QUrl(url)), inProduction) << "production: " << url;
        EXPECT_EQ(development.contains(QUrl(url)), inDevelopment) << "development: " << url;
    }
}

TEST(AppOrigins, TheWindowOpensTheDevServerOnlyInADevelopmentBuild) {
    EXPECT_EQ(AppOrigins().home(), QUrl("parlune-app://localhost/index.html"));
    EXPECT_EQ(AppOrigins(QUrl("https://localhost:5173/")).home(), QUrl("https://localhost:5173/"));
}

TEST(AppOrigins, DevOriginIsWhatThePageSeesAsItsOrigin) {
    EXPECT_EQ(AppOrigins().devOrigin(), "");
    EXPECT_EQ(AppOrigins(QUrl("https://localhost:5173/app/index.html")).devOrigin(),
              "https://localhost:5173");
    EXPECT_EQ(AppOrigins(QUrl("https://LocalHost:443/")).devOrigin(), "https://localhost");
    EXPECT_EQ(AppOrigins(QUrl("http://[::1]:5173/")).devOrigin(), "http://[::1]:5173");
}

}  // namespace
}  // namespace parlune::app
