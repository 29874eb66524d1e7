#include "app/asset_table.h"

#include <brotli/decode.h>

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace parlune::app {

const EmbeddedAsset* AssetTable::find(std::string_view path) const {
    auto found =
        std::find_if(assets_.begin(), assets_.end(), [&](const EmbeddedAsset& a) { return a.path == path; });
    return found == assets_.end() ? nullptr : &*found;
}

const EmbeddedAsset* AssetTable::resolve(std::string_view path) const {
    if (const auto* exact = find(path)) return exact;
    if (const auto* page = find(std::string(path) + ".html")) return page;
    return find("/index.html");
}

std::expected<QByteArray, QString> AssetTable::decompress(const EmbeddedAsset& asset) {
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) return std::unexpected(QStringLiteral("cannot create a brotli decoder"));

    QByteArray output;
    size_t availableIn = asset.size;
    const uint8_t* nextIn = asset.data;
    std::array<uint8_t, std::size_t{64} * 1024> chunk{};
    for (;;) {
        size_t availableOut = chunk.size();
        uint8_t* nextOut = chunk.data();
        const auto result = BrotliDecoderDecompressStream(decoder.get(), &availableIn, &nextIn, &availableOut,
                                                          &nextOut, nullptr);
        output.append(reinterpret_cast<const char*>(chunk.data()),
                      static_cast<qsizetype>(chunk.size() - availableOut));
        if (result == BROTLI_DECODER_RESULT_SUCCESS) return output;
        if (result == BROTLI_DECODER_RESULT_ERROR || result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
            return std::unexpected(
                QStringLiteral("corrupt embedded asset %1").arg(QString::fromUtf8(asset.path)));
        }
    }
}

QByteArray withPolicyMeta(const QByteArray& html, const QString& policy) {
    QString escaped = policy.toHtmlEscaped();
    const QByteArray meta =
        QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"%1\">").arg(escaped).toUtf8();

    static const QRegularExpression headOpen(QStringLiteral("<head(\\s[^>]*)?>"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(html);
    const auto match = headOpen.match(text);
    if (match.hasMatch()) {
        const qsizetype insertAt = QStringView(text).left(match.capturedEnd()).toUtf8().size();
        QByteArray result = html;
        result.insert(insertAt, meta);
        return result;
    }
    // No head element: the policy still has to come before any content.
    static const QRegularExpression htmlOpen(QStringLiteral("<html(\\s[^>]*)?>"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto htmlMatch = htmlOpen.match(text);
    const qsizetype insertAt =
        htmlMatch.hasMatch() ? QStringView(text).left(htmlMatch.capturedEnd()).toUtf8().size() : 0;
    QByteArray result = html;
    result.insert(insertAt, QByteArray("<head>") + meta + QByteArray("</head>"));
    return result;
}

}  // namespace parlune::app
