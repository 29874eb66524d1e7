#include <gtest/gtest.h>

#include "config/host_config.h"

namespace parlune::config {
namespace {

BuildSettings settings(const char* profile, const char* serviceOrigin,
                       const char* devServerUrl = "https://localhost:5173") {
    return {.profile = profile,
            .serviceOrigin = serviceOrigin,
            .devServerUrl = devServerUrl,
            .updateEndpoint = {},
            .updatePublicKey = {},
            .version = "0.1.6"};
}

TEST(HostConfig, OnlyADevelopmentBuildLoadsTheDevServer) {
    const auto production = buildHostConfig(settings("production", "https://parlune.app"));
    ASSERT_TRUE(production.has_value()) << production.error().toStdString();
    EXPECT_EQ(production->profile, Profile::Production);
    EXPECT_TRUE(production->devServerUrl.isEmpty());

    const auto development = buildHostConfig(settings("development", "http://127.0.0.1:5080"));
    ASSERT_TRUE(development.has_value()) << development.error().toStdString();
    EXPECT_EQ(development->profile, Profile::Development);
    EXPECT_EQ(development->devServerUrl, QUrl("https://localhost:5173"));
    EXPECT_EQ(development->contentSecurityPolicy,
              contentSecurityPolicy(Profile::Development, QUrl("http://127.0.0.1:5080")));
}

TEST(HostConfig, RefusesUnusableOrUnsafeSettings) {
    const struct {
        BuildSettings settings;
        const char* error;
    } cases[] = {
        {settings("staging", "https://parlune.app"), "unknown build profile \"staging\""},
        {settings("production", "parlune.app"), "is not an http or https origin"},
        {settings("production", "ftp://parlune.app"), "is not an http or https origin"},
        {settings("production", "https://parlune.app/api"), "is not an http or https origin"},
        {settings("production", "https://user@parlune.app"), "is not an http or https origin"},
        {settings("production", "http://parlune.app"), "must use https unless it is on this machine"},
        {settings("production", "http://10.0.0.5:5080"), "must use https unless it is on this machine"},
        {settings("development", "http://127.0.0.1:5080", "https://dev.example:5173"),
         "not an http or https URL on this machine"},
        {settings("development", "http://127.0.0.1:5080", "https://localhost:5173@evil.example/"),
         "not an http or https URL on this machine"},
        {settings("development", "http://127.0.0.1:5080", "file:///srv/client"),
         "not an http or https URL on this machine"},
    };
    for (const auto& [given, error] : cases) {
        const auto config = buildHostConfig(given);
        ASSERT_FALSE(config.has_value())
            << given.serviceOrigin.toStdString() << " " << given.devServerUrl.toStdString();
        EXPECT_TRUE(config.error().contains(QString::fromUtf8(error))) << config.error().toStdString();
    }
}

}  // namespace
}  // namespace parlune::config
