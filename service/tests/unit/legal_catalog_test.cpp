/*
 * Checks how the language of the legal documents is chosen from an Accept-Language header, and
 * that the catalog served in English and in Turkish differs only in its wording. The first test
 * calls the header parser directly. The second starts a server, fetches the catalog once per
 * language and compares the two lists entry by entry, so both languages have to keep their
 * documents in the same order.
 */
#include <gtest/gtest.h>

#include "accounts_test_support.h"
#include "legal/legal_catalog.h"

namespace {

using namespace parlune::service;
using boost::beast::http::verb;

// The highest q wins and a missing q counts as 1: "tr;q=0.3, en;q=0.9" is English although Turkish
// comes first, while "de-DE, tr;q=0.5" is Turkish because German is not offered. An unreadable q
// or a longer tag such as "trk" does not count as Turkish.
TEST(LegalCatalogTest, AcceptLanguageChoosesTurkishOrEnglish) {
    const struct {
        const char* header;
        legal::Language expected;
    } cases[] = {
        {"", legal::Language::english},
        {"tr", legal::Language::turkish},
        {"TR-tr", legal::Language::turkish},
        {"tr-TR,tr;q=0.9,en-US;q=0.8,en;q=0.7", legal::Language::turkish},
        {"en-US,en;q=0.9,tr;q=0.8", legal::Language::english},
        {"de-DE, tr;q=0.5", legal::Language::turkish},
        {"tr;q=0.3, en;q=0.9", legal::Language::english},
        {"de, fr;q=0.8", legal::Language::english},
        {"tr;q=nonsense", legal::Language::english},
        {"trk", legal::Language::english},
    };
    for (const auto& c : cases)
        EXPECT_EQ(legal::languageFromAcceptLanguage(c.header), c.expected) << c.header;
}

TEST(LegalCatalogTest, BothLanguagesOfferTheSameDocuments) {
    testkit::AccountsServer server;
    const auto english =
        server.call(verb::get, "/api/legal/catalog", {}, nullptr, {{"Accept-Language", "en-US"}});
    const auto turkish =
        server.call(verb::get, "/api/legal/catalog", {}, nullptr, {{"Accept-Language", "tr-TR"}});
    ASSERT_EQ(english.status, 200U) << english.body;
    ASSERT_EQ(turkish.status, 200U) << turkish.body;
    EXPECT_NE(english.body, turkish.body);
    EXPECT_EQ(server.call(verb::get, "/api/legal/catalog").body, english.body) << "English without a header";

    const auto en = english.json().at("documents").as_array();
    const auto tr = turkish.json().at("documents").as_array();
    // The loop indexes both arrays with one counter, so unequal sizes must stop the test here.
    ASSERT_EQ(en.size(), tr.size());
    int required = 0;
    for (std::size_t i = 0; i < en.size(); ++i) {
        for (const char* key : {"slug", "version", "updatedAt", "requiredForRegistration"})
            EXPECT_EQ(en[i].at(key), tr[i].at(key)) << key;
        for (const auto* document : {&en[i], &tr[i]}) {
            for (const char* key : {"title", "summary", "eyebrow"})
                EXPECT_FALSE(document->at(key).as_string().empty()) << key;
            const auto& sections = document->at("sections").as_array();
            EXPECT_GE(sections.size(), 3U);
            for (const auto& section : sections) {
                EXPECT_FALSE(section.at("title").as_string().empty());
                EXPECT_TRUE(section.as_object().contains("paragraphs") ||
                            section.as_object().contains("bullets"));
            }
        }
        if (en[i].at("requiredForRegistration").as_bool()) ++required;
        EXPECT_NE(en[i].at("title"), tr[i].at("title"));
    }
    EXPECT_GE(required, 2);
    // Checking the English order is enough, as the loop has already compared the slugs position by
    // position.
    EXPECT_EQ(en[0].at("slug"), "terms-of-service");
    EXPECT_EQ(en[1].at("slug"), "privacy-policy");
}

}  // namespace
