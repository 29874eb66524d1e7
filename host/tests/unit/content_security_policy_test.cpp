#include <gtest/gtest.h>

#include "config/content_security_policy.h"
#include "config/host_config.h"

using parlune::config::contentSecurityPolicy;
using parlune::config::Profile;

TEST(ContentSecurityPolicy, ProductionText) {
    EXPECT_EQ(
        contentSecurityPolicy(Profile::Production, "parlune.app").toStdString(),
        "default-src 'self' asset: data: blob:; base-uri 'self'; form-action 'self'; object-src 'none'; "
        "frame-ancestors 'none'; "
        "img-src 'self' asset: data: blob: https://parlune.app https://*.parlune.app; "
        "media-src 'self' asset: data: blob: https://parlune.app https://*.parlune.app; "
        "font-src 'self' data: https://parlune.app https://*.parlune.app; "
        "style-src 'self' 'unsafe-inline'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self' blob:; "
        "connect-src 'self' https://parlune.app https://*.parlune.app wss://parlune.app "
        "wss://*.parlune.app;");
}

TEST(ContentSecurityPolicy, DevelopmentAddsLoopbackAndEval) {
    const std::string loopback =
        "http://localhost:* http://127.0.0.1:* https://localhost:* https://127.0.0.1:*";
    EXPECT_EQ(
        contentSecurityPolicy(Profile::Development, "127.0.0.1").toStdString(),
        "default-src 'self' asset: data: blob:; base-uri 'self'; form-action 'self'; object-src 'none'; "
        "frame-ancestors 'none'; "
        "img-src 'self' asset: data: blob: " +
            loopback +
            " https://127.0.0.1 https://*.127.0.0.1; "
            "media-src 'self' asset: data: blob: " +
            loopback +
            " https://127.0.0.1 https://*.127.0.0.1; "
            "font-src 'self' data: " +
            loopback +
            " https://127.0.0.1 https://*.127.0.0.1; "
            "style-src 'self' 'unsafe-inline'; script-src 'self' 'unsafe-eval' 'wasm-unsafe-eval'; "
            "worker-src 'self' blob:; "
            "connect-src 'self' " +
            loopback +
            " ws://localhost:* ws://127.0.0.1:* wss://localhost:* wss://127.0.0.1:* "
            "https://127.0.0.1 https://*.127.0.0.1 wss://127.0.0.1 wss://*.127.0.0.1;");
}

TEST(HostConfig, DefaultBuildIsTheLocalDevelopmentConfiguration) {
    const auto config = parlune::config::buildHostConfig();
    ASSERT_TRUE(config.has_value()) << config.error().toStdString();
    EXPECT_EQ(config->version, "0.1.6");
    EXPECT_EQ(config->identifier, "com.kivo.parlune.beta");
    EXPECT_EQ(config->window.label, "main");
    EXPECT_EQ(config->window.size, QSize(1280, 800));
    EXPECT_EQ(config->window.minimumSize, QSize(900, 600));
    EXPECT_FALSE(config->window.decorations);
    EXPECT_EQ(config->serviceOrigin, QUrl("http://127.0.0.1:5080"));
    EXPECT_EQ(config->contentSecurityPolicy, contentSecurityPolicy(Profile::Development, "127.0.0.1"));
    EXPECT_FALSE(config->grantedRequests.contains("updater.check"));
    EXPECT_TRUE(config->grantedRequests.contains("globalShortcut.register"));
}
