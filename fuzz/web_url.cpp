// A link the user opens from a message, handed to the default browser. Only an http or https address
// with a host may pass, and what goes to the browser must be plain ASCII that reads back as such an
// address.

#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>

#include "links/web_url.h"
#include "support/check.h"
#include "support/qt_text.h"

namespace links = parlune::links;

namespace {

void checkWebUrl(const QUrl& url) {
    FUZZ_CHECK(url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    FUZZ_CHECK(!url.host().isEmpty() && !url.path().isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const QString& text : parlune::fuzz::qtTexts(data, size)) {
        const auto url = links::parseWebUrl(text);
        if (!url) continue;
        checkWebUrl(*url);
        const QString wire = links::encodedWebUrl(*url);
        for (const QChar c : wire) FUZZ_CHECK(c.unicode() > 0x20 && c.unicode() < 0x7F);
        const auto again = links::parseWebUrl(wire);
        FUZZ_CHECK(again.has_value());
        checkWebUrl(*again);
    }
    return 0;
}
