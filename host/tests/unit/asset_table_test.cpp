#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <string>
#include <vector>

#include "app/asset_table.h"

using parlune::app::AssetTable;
using parlune::app::EmbeddedAsset;

namespace {

std::vector<unsigned char> packed(const std::string& text) {
    std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    size_t size = out.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                          reinterpret_cast<const uint8_t*>(text.data()), &size, out.data());
    out.resize(size);
    return out;
}

class AssetTableTest : public testing::Test {
  protected:
    std::vector<unsigned char> index = packed("<!doctype html><html><head><title>x</title></head></html>");
    std::vector<unsigned char> settings = packed("<html><head></head>settings</html>");
    std::vector<unsigned char> script = packed(std::string(100000, 'a'));
    std::vector<EmbeddedAsset> assets = {
        {"/index.html", "text/html", index.data(), index.size()},
        {"/settings.html", "text/html", settings.data(), settings.size()},
        {"/assets/app.js", "text/javascript", script.data(), script.size()},
    };
    AssetTable table{assets};
};

TEST_F(AssetTableTest, ResolvesExactPathThenHtmlTwinThenIndex) {
    const struct {
        const char* request;
        const char* served;
    } cases[] = {
        {"/assets/app.js", "/assets/app.js"},      {"/settings", "/settings.html"},
        {"/settings.html", "/settings.html"},      {"/", "/index.html"},
        {"/servers/42/channels/7", "/index.html"}, {"/assets/missing.js", "/index.html"},
    };
    for (const auto& c : cases) {
        const EmbeddedAsset* asset = table.resolve(c.request);
        ASSERT_NE(asset, nullptr) << c.request;
        EXPECT_EQ(asset->path, c.served) << c.request;
    }
}

TEST_F(AssetTableTest, NoIndexMeansNothingToServe) {
    const std::vector<EmbeddedAsset> onlyScript = {assets[2]};
    EXPECT_EQ(AssetTable(onlyScript).resolve("/anything"), nullptr);
}

TEST_F(AssetTableTest, DecompressesLargeAssetsWhole) {
    const auto content = AssetTable::decompress(assets[2]);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->size(), 100000);
    EXPECT_EQ(content->count('a'), 100000);
}

TEST_F(AssetTableTest, CorruptAssetIsAnErrorNotGarbage) {
    std::vector<unsigned char> truncated(index.begin(), index.begin() + static_cast<long>(index.size() / 2));
    const EmbeddedAsset broken{"/index.html", "text/html", truncated.data(), truncated.size()};
    EXPECT_FALSE(AssetTable::decompress(broken).has_value());
}

TEST(PolicyMeta, IsTheFirstElementOfTheHead) {
    const struct {
        QByteArray html;
        QByteArray expected;
    } cases[] = {
        {"<html><head><meta charset=\"UTF-8\"></head></html>",
         "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self';\">"
         "<meta charset=\"UTF-8\"></head></html>"},
        {"<HTML><HEAD lang=\"en\"><title>t</title></HEAD>",
         "<HTML><HEAD lang=\"en\"><meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
         "'self';\"><title>t</title></HEAD>"},
        // A <header> element is not the head.
        {"<html><body><header>h</header></body></html>",
         "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self';\"></head>"
         "<body><header>h</header></body></html>"},
    };
    for (const auto& c : cases) {
        const QByteArray result = parlune::app::withPolicyMeta(c.html, QStringLiteral("default-src 'self';"));
        EXPECT_EQ(result.toStdString(), c.expected.toStdString());
    }
}

}  // namespace
