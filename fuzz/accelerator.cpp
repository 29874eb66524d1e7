// A global shortcut as the client writes it ("CommandOrControl+Shift+K"). A shortcut that reads must name
// a key, and its id must never be shared with a different combination: the id is how a press is told
// apart from the others.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/accelerator.h"
#include "support/check.h"
#include "support/qt_text.h"

using parlune::platform::Accelerator;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every combination read so far in this run, by id.
    static std::map<int, Accelerator> byId;
    for (const QString& text : parlune::fuzz::qtTexts(data, size)) {
        const auto accelerator = parlune::platform::parseAccelerator(text);
        if (!accelerator) {
            FUZZ_CHECK(!accelerator.error().isEmpty());
            continue;
        }
        FUZZ_CHECK(accelerator->key != Qt::Key_unknown && accelerator->id() > 0);
        const auto [known, added] = byId.emplace(accelerator->id(), *accelerator);
        FUZZ_CHECK(added || known->second == *accelerator);
    }
    return 0;
}
