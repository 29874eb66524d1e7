/*
 * Picks a language for the legal documents, renders them as JSON and compares a user's acceptances
 * with the current versions. The catalog is shown in the chosen language, but acceptances are
 * checked against the English list alone. Slugs, versions and the registration flag must therefore
 * match in both languages: a version changed only in the Turkish list would be shown but not
 * recognised when accepted.
 */
#include "legal/legal_catalog.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <charconv>

namespace parlune::service::legal {
namespace {

// Works on ASCII alone and ignores the locale.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "tr-TR" names Turkish, as do "tr" and "TR".
bool primaryTagIs(std::string_view tag, std::string_view language) {
    // Without a '-' the whole tag is taken. Only the tag is lowered, so `language` must be given
    // in lower case. Comparing sizes first keeps std::equal within `language`.
    const auto primary = tag.substr(0, tag.find('-'));
    return primary.size() == language.size() && std::equal(primary.begin(), primary.end(), language.begin(),
                                                           [](char a, char b) { return asciiLower(a) == b; });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The q value of one "tag;q=0.8" entry: 1 without one, 0 when unreadable.
double quality(std::string_view parameters) {
    const auto q = parameters.find("q=");
    if (q == std::string_view::npos) return 1.0;
    const auto value = trim(parameters.substr(q + 2));
    double parsed = 0.0;
    // Reads within the given bounds, as the view need not end in a null character. It stops at the
    // first character that is not part of the number, so "0.8;x" gives 0.8.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc{}) return 0.0;
    return parsed;
}

boost::json::array textArray(const std::vector<std::string_view>& texts) {
    boost::json::array array;
    for (const auto text : texts) array.emplace_back(text);
    return array;
}

// Null covers an unknown slug and an outdated version alike. The pointer leads into the document
// list itself.
const LegalDocument* findCurrent(std::string_view slug, std::string_view version) {
    for (const auto& document : englishDocuments()) {
        if (document.slug == slug && document.version == version) return &document;
    }
    return nullptr;
}

}  // namespace

Language languageFromAcceptLanguage(std::string_view header) {
    double turkish = 0.0;
    double english = 0.0;
    while (!header.empty()) {
        const auto comma = header.find(',');
        const auto entry = header.substr(0, comma);
        // The last entry has no comma. Without this case npos + 1 would wrap to 0, and the loop
        // would read the same entry forever.
        header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
        const auto semicolon = entry.find(';');
        const auto tag = trim(entry.substr(0, semicolon));
        const double q = semicolon == std::string_view::npos ? 1.0 : quality(entry.substr(semicolon + 1));
        if (primaryTagIs(tag, "tr")) turkish = std::max(turkish, q);
        if (primaryTagIs(tag, "en")) english = std::max(english, q);
    }
    return turkish > english ? Language::turkish : Language::english;
}

const std::vector<LegalDocument>& documentsIn(Language language) {
    return language == Language::turkish ? turkishDocuments() : englishDocuments();
}

boost::json::object catalogJson(Language language) {
    boost::json::array documents;
    for (const auto& document : documentsIn(language)) {
        boost::json::array sections;
        for (const auto& section : document.sections) {
            boost::json::object item{{"title", section.title}};
            // Empty lists are left out rather than sent as empty arrays, so a reader must cope
            // with either key missing.
            if (!section.paragraphs.empty()) item["paragraphs"] = textArray(section.paragraphs);
            if (!section.bullets.empty()) item["bullets"] = textArray(section.bullets);
            sections.emplace_back(std::move(item));
        }
        documents.emplace_back(
            boost::json::object{{"slug", document.slug},
                                {"version", document.version},
                                {"title", document.title},
                                {"summary", document.summary},
                                {"eyebrow", document.eyebrow},
                                {"updatedAt", document.updatedAt},
                                {"requiredForRegistration", document.requiredForRegistration},
                                {"sections", std::move(sections)}});
    }
    return {{"documents", std::move(documents)}};
}

// Only the exact current version counts: accepting an older one leaves the slug in the result.
// Slugs come in catalog order, and an empty result means that nothing is missing.
std::vector<std::string> missingRequiredDocuments(std::span<const users::LegalAcceptance> accepted) {
    std::vector<std::string> missing;
    for (const auto& document : englishDocuments()) {
        if (!document.requiredForRegistration) continue;
        const bool found = std::ranges::any_of(accepted, [&](const users::LegalAcceptance& acceptance) {
            return acceptance.slug == document.slug && acceptance.version == document.version;
        });
        if (!found) missing.emplace_back(document.slug);
    }
    return missing;
}

// Drops acceptances of unknown or outdated documents and repeated ones, keeping the order of first
// appearance. Given the same current acceptance twice and one of an old version, it returns a
// single entry.
std::vector<users::LegalAcceptance> currentAcceptances(std::span<const users::LegalAcceptance> accepted) {
    std::vector<users::LegalAcceptance> current;
    for (const auto& acceptance : accepted) {
        if (findCurrent(acceptance.slug, acceptance.version) == nullptr) continue;
        if (std::ranges::find(current, acceptance) == current.end()) current.push_back(acceptance);
    }
    return current;
}

}  // namespace parlune::service::legal
