#pragma once

// The agreements of the service, written once per language. Every language lists the same documents,
// with the same slugs and versions, in the same order.

#include <string_view>
#include <vector>

namespace parlune::service::legal {

struct LegalSection {
    std::string_view title;
    std::vector<std::string_view> paragraphs;
    std::vector<std::string_view> bullets;
};

struct LegalDocument {
    std::string_view slug;
    std::string_view version;
    std::string_view title;
    std::string_view summary;
    std::string_view eyebrow;
    std::string_view updatedAt;
    bool requiredForRegistration = false;
    std::vector<LegalSection> sections;
};

// A new version of a document is a new date here: registration then asks for the new version.
inline constexpr std::string_view kTermsSlug = "terms-of-service";
inline constexpr std::string_view kTermsVersion = "2026-11-01";
inline constexpr std::string_view kPrivacySlug = "privacy-policy";
inline constexpr std::string_view kPrivacyVersion = "2026-11-01";
inline constexpr std::string_view kGuidelinesSlug = "community-guidelines";
inline constexpr std::string_view kGuidelinesVersion = "2026-11-01";

const std::vector<LegalDocument>& englishDocuments();
const std::vector<LegalDocument>& turkishDocuments();

}  // namespace parlune::service::legal
