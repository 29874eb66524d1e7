/*
 * Checks the Content-Security-Policy text that PagePolicy builds from a public origin and a media
 * server URL. directivesOf splits the text into a map, so the tests compare sources per directive
 * and do not depend on the order of directives. One test pins the fixed restrictions, the other
 * how the two configured values widen the connect, image and media sources.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "http/page_policy.h"

namespace {

using parlune::service::http::PagePolicy;
using Sources = std::vector<std::string>;

// The policy as directive name -> its sources.
std::map<std::string, Sources> directivesOf(const std::string& policy) {
    // Entries end at semicolons and words at spaces: "a b c; d" becomes a with {b, c} and d with
    // an empty list.
    std::map<std::string, Sources> directives;
    std::istringstream entries(policy);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        std::istringstream words(entry);
        std::string name;
        words >> name;
        Sources sources;
        for (std::string source; words >> source;) sources.push_back(source);
        // Browsers follow the first of two directives with the same name and ignore the later one,
        // so a repeat counts as a failure instead of being merged.
        EXPECT_TRUE(directives.emplace(name, sources).second) << "repeated directive " << name;
    }
    return directives;
}

TEST(PagePolicy, RunsOnlyThePagesOwnCodeAndIsNeverFramed) {
    auto directives = directivesOf(PagePolicy("http://127.0.0.1:5080", "").contentSecurityPolicy());
    // Looking up a directive that is missing yields an empty list, so an absent directive fails
    // the comparison too.
    EXPECT_EQ(directives["script-src"], (Sources{"'self'", "'wasm-unsafe-eval'"}));
    EXPECT_EQ(directives["style-src"], (Sources{"'self'"}));
    EXPECT_EQ(directives["frame-ancestors"], (Sources{"'none'"}));
    EXPECT_EQ(directives["object-src"], (Sources{"'none'"}));
    EXPECT_EQ(directives["base-uri"], (Sources{"'none'"}));
    // Goes over every directive in the policy, including ones not named above.
    for (const auto& [name, sources] : directives) {
        for (const auto& source : sources) {
            EXPECT_NE(source, "'unsafe-inline'") << name;
            EXPECT_NE(source, "'unsafe-eval'") << name;
            EXPECT_NE(source, "*") << name;
            EXPECT_NE(source, "data:") << name;
        }
    }
}

TEST(PagePolicy, ReachesItsServiceAndMediaServerOnly) {
    // An http origin also adds its ws form and https adds wss, while a wss media URL adds its
    // https form. Hosts come out in lower case, and path and query are dropped. Values that are
    // not plain origins add nothing, leaving the built-in sources.
    const struct {
        const char* what;
        const char* publicOrigin;
        const char* livekitUrl;
        Sources connect;
        Sources files;
    } cases[] = {
        {"local service, embedded media",
         "http://127.0.0.1:5080",
         "",
         {"'self'", "http://127.0.0.1:5080", "ws://127.0.0.1:5080"},
         {"'self'", "blob:", "http://127.0.0.1:5080"}},
        {"public service and media server",
         "https://Chat.Example.com",
         "wss://media.example.com/rtc?room=1",
         {"'self'", "https://chat.example.com", "wss://chat.example.com", "wss://media.example.com",
          "https://media.example.com"},
         {"'self'", "blob:", "https://chat.example.com"}},
        {"values that would add sources of their own",
         "https://chat.example.com; script-src *",
         "javascript://x",
         {"'self'"},
         {"'self'", "blob:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto directives = directivesOf(PagePolicy(c.publicOrigin, c.livekitUrl).contentSecurityPolicy());
        EXPECT_EQ(directives["connect-src"], c.connect);
        EXPECT_EQ(directives["img-src"], c.files);
        EXPECT_EQ(directives["media-src"], c.files);
        // An origin carrying "; script-src *" must not change the script sources.
        EXPECT_EQ(directives["script-src"], (Sources{"'self'", "'wasm-unsafe-eval'"}));
    }
}

}  // namespace
