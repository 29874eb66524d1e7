#pragma once

#include <boost/json/object.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "legal/legal_documents.h"
#include "users/user_record.h"

namespace parlune::service::legal {

enum class Language { english, turkish };

// Turkish when the Accept-Language header prefers Turkish to English, English otherwise.
Language languageFromAcceptLanguage(std::string_view header);

const std::vector<LegalDocument>& documentsIn(Language language);

// {documents: [{slug, version, title, summary, eyebrow, updatedAt, requiredForRegistration,
// sections: [{title, paragraphs?, bullets?}]}]}
boost::json::object catalogJson(Language language);

// The slugs of the documents required for registration that are not accepted at their current version.
std::vector<std::string> missingRequiredDocuments(std::span<const users::LegalAcceptance> accepted);

// The accepted documents that exist at the version given, each once: what a registration records.
std::vector<users::LegalAcceptance> currentAcceptances(std::span<const users::LegalAcceptance> accepted);

}  // namespace parlune::service::legal
