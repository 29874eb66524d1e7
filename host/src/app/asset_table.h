#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <expected>
#include <span>
#include <string_view>

namespace parlune::app {

// One file of the client's build, brotli-compressed into the executable.
struct EmbeddedAsset {
    std::string_view path;  // "/index.html"
    std::string_view mimeType;
    const unsigned char* data;
    std::size_t size;
};

// Defined by the file the build generates from client/dist.
std::span<const EmbeddedAsset> embeddedAssets();

class AssetTable {
  public:
    explicit AssetTable(std::span<const EmbeddedAsset> assets) : assets_(assets) {}

    const EmbeddedAsset* find(std::string_view path) const;
    // The asset a request path is answered with: the path itself, else the path with ".html" appended,
    // else "/index.html" so that every client route opens the single page. Null only when the table
    // has no index page.
    const EmbeddedAsset* resolve(std::string_view path) const;

    static std::expected<QByteArray, QString> decompress(const EmbeddedAsset& asset);

  private:
    std::span<const EmbeddedAsset> assets_;
};

// Puts the content security policy into an HTML document as the first element of its head.
QByteArray withPolicyMeta(const QByteArray& html, const QString& policy);

}  // namespace parlune::app
