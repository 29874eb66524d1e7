#include <gtest/gtest.h>

#include "config/content_security_policy.h"
#include "config/host_config.h"

using parlune::config::contentSecurityPolicy;
using parlune::config::Profile;

namespace {

// The sources of one directive, or "(absent)".
std::string directive(const QString& policy, const QString& name) {
    for (const QString& part : policy.chopped(1).split(QStringLiteral("; "))) {
        if (part.startsWith(name + u' ')) return part.mid(name.size() + 1).toStdString();
    }
    return "(absent)";
}

}  // namespace

TEST(ContentSecurityPolicy, ProductionText) {
    EXPECT_EQ(
        contentSecurityPolicy(Profile::Production, QUrl("https://parlune.app")).toStdString(),
        "default-src 'self' asset: data: blob:; base-uri 'self'; form-action 'self'; object-src 'none'; "
        "frame-ancestors 'none'; frame-src 'none'; "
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
        contentSecurityPolicy(Profile::Development, QUrl("http://127.0.0.1:5080")).toStdString(),
        "default-src 'self' asset: data: blob:; base-uri 'self'; form-action 'self'; object-src 'none'; "
        "frame-ancestors 'none'; frame-src 'none'; "
        "img-src 'self' asset: data: blob: " +
            loopback +
            " http://127.0.0.1:5080; "
            "media-src 'self' asset: data: blob: " +
            loopback +
            " http://127.0.0.1:5080; "
            "font-src 'self' data: " +
            loopback +
            " http://127.0.0.1:5080; "
            "style-src 'self' 'unsafe-inline'; script-src 'self' 'unsafe-eval' 'wasm-unsafe-eval'; "
            "worker-src 'self' blob:; "
            "connect-src 'self' " +
            loopback +
            " ws://localhost:* ws://127.0.0.1:* wss://localhost:* wss://127.0.0.1:* "
            "http://127.0.0.1:5080 ws://127.0.0.1:5080;");
}

// Production reaches exactly the configured service: its scheme, host and port, and the socket twin.
TEST(ContentSecurityPolicy, ProductionAllowsOnlyTheServiceOrigin) {
    const struct {
        const char* origin;
        const char* connect;
        const char* images;
    } cases[] = {
        {"http://127.0.0.1:5080", "'self' http://127.0.0.1:5080 ws://127.0.0.1:5080",
         "'self' asset: data: blob: http://127.0.0.1:5080"},
        {"https://chat.example:8443",
         "'self' https://chat.example:8443 https://*.chat.example:8443 "
         "wss://chat.example:8443 wss://*.chat.example:8443",
         "'self' asset: data: blob: https://chat.example:8443 https://*.chat.example:8443"},
        {"http://[::1]:5080", "'self' http://[::1]:5080 ws://[::1]:5080",
         "'self' asset: data: blob: http://[::1]:5080"},
    };
    for (const auto& [origin, connect, images] : cases) {
        const QString policy = contentSecurityPolicy(Profile::Production, QUrl(origin));
        EXPECT_EQ(directive(policy, "connect-src"), connect) << origin;
        EXPECT_EQ(directive(policy, "img-src"), images) << origin;
        EXPECT_EQ(directive(policy, "script-src"), "'self' 'wasm-unsafe-eval'") << origin;
        EXPECT_EQ(directive(policy, "frame-src"), "'none'") << origin;
        EXPECT_FALSE(policy.contains(":*")) << origin;
    }
}

TEST(HostConfig, DefaultBuildIsTheLocalProductionConfiguration) {
    const auto config = parlune::config::buildHostConfig();
    ASSERT_TRUE(config.has_value()) << config.error().toStdString();
    EXPECT_EQ(config->version, "0.1.6");
    EXPECT_EQ(config->identifier, "com.kivo.parlune.beta");
    EXPECT_EQ(config->window.label, "main");
    EXPECT_EQ(config->window.size, QSize(1280, 800));
    EXPECT_EQ(config->window.minimumSize, QSize(900, 600));
    EXPECT_FALSE(config->window.decorations);
    EXPECT_EQ(config->profile, Profile::Production);
    EXPECT_EQ(config->serviceOrigin, QUrl("http://127.0.0.1:5080"));
    EXPECT_EQ(config->contentSecurityPolicy,
              contentSecurityPolicy(Profile::Production, QUrl("http://127.0.0.1:5080")));
    EXPECT_TRUE(config->devServerUrl.isEmpty());
    EXPECT_FALSE(config->grantedRequests.contains("updater.check"));
    EXPECT_TRUE(config->grantedRequests.contains("globalShortcut.register"));
}
