// The JSON body of a request to the account and message routes, read as those routes read it:
// sign-up, sign-in, refresh and hand-off fields, the text, files, reply and slash command of a message,
// a read marker, and an upload-session request. What a reader accepts must be what the routes promise
// to store.

#include <algorithm>
#include <boost/beast/http/verb.hpp>
#include <boost/json/object.hpp>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "auth/usernames.h"
#include "http/json_util.h"
#include "http/text.h"
#include "messages/attachment_input.h"
#include "messages/commands/command_input.h"
#include "messages/message_content.h"
#include "storage/upload_service.h"
#include "support/check.h"
#include "support/message_stand_ins.h"
#include "support/service_request.h"

namespace auth = parlune::service::auth;
namespace http = parlune::service::http;
namespace messages = parlune::service::messages;
namespace storage = parlune::service::storage;
namespace json = boost::json;

namespace {

// Parses the input as the body of one POST request and passes the resulting object to each route's
// readers in turn. A refused field is a normal outcome: the helper skips it or returns, and the
// next one still gets the same body. Only an accepted value that breaks a promise, such as a name
// that changes when normalised again, trips a FUZZ_CHECK. The readers do not depend on each other,
// so one input can exercise several at once.
constexpr std::size_t kMaxContentLength = 4000;

// Lower case only, because it is applied to names after normalising; a capital letter left in one
// fails the check.
bool isUsernameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// Texts that came through the JSON parser are valid UTF-8, so the service's own check must agree.
void checkText(std::string_view text) {
    // UTF-16 never needs more units than UTF-8 needs bytes: one to three bytes make one unit, and
    // a four-byte emoji makes two.
    const auto length = http::utf16Length(text);
    FUZZ_CHECK(length && *length <= text.size());
}

// A name or address that passes is stored as normalised, and passes again unchanged.
void checkAccountName(std::string_view text) {
    if (const auto name = auth::validateUsername(text)) {
        // Validating the result again must return the same name, so a stored name can always be
        // typed back as it is shown.
        FUZZ_CHECK(*name == auth::normalizeUsername(text) && auth::validateUsername(*name) == name);
        FUZZ_CHECK(name->size() >= auth::kMinimumUsernameLength &&
                   name->size() <= auth::kMaximumUsernameLength);
        // A username must not look like an address, and below an address must, so a sign-in
        // identifier can be told apart as one or the other.
        FUZZ_CHECK(std::ranges::all_of(*name, isUsernameChar) && !auth::identifierIsEmail(*name));
    }
    if (const auto address = auth::validateEmail(text)) {
        FUZZ_CHECK(*address == auth::normalizeEmail(text) && auth::validateEmail(*address) == address);
        FUZZ_CHECK(address->size() <= auth::kMaximumEmailLength && auth::identifierIsEmail(*address));
    }
}

// Each field is tried as a username and as an address whatever its own purpose, which gives the
// validators more varied text.
void readAccountFields(const json::object& body) {
    for (const std::string_view field :
         {"username", "email", "password", "displayName", "identifier", "token", "code"}) {
        const auto text = http::optionalString(body, field);
        // The outer check covers a field that could not be read as text, the inner one a field
        // without a value.
        if (!text || !*text) continue;
        checkText(**text);
        checkAccountName(**text);
    }
    // acceptedLegalDocuments: a list of {slug, version}.
    const auto* accepted = body.if_contains("acceptedLegalDocuments");
    if (accepted == nullptr || !accepted->is_array()) return;
    for (const auto& item : accepted->get_array()) {
        if (const auto* document = item.if_object()) {
            (void)http::requireString(*document, "slug");
            (void)http::requireString(*document, "version");
        }
    }
}

void readContent(const json::object& body) {
    const auto required = messages::readContent(body, false);
    const auto optional = messages::readContent(body, true);
    // Content accepted when it is required must also be accepted, unchanged, when it is optional.
    // The reverse does not hold, since optional content may be empty.
    if (required) FUZZ_CHECK(optional && *optional == *required && !required->empty());
    if (!optional) return;
    // The limit counts UTF-16 units, not bytes, so 4,000 three-byte characters fit although they
    // take 12,000 bytes.
    FUZZ_CHECK(*http::utf16Length(*optional) <= kMaxContentLength);
    FUZZ_CHECK(http::trimWhitespace(*optional) == *optional);
}

void readAttachments(const json::object& body, parlune::fuzz::StandInUploads& uploads) {
    parlune::fuzz::StandInMessages stored;
    const std::string prefix = messages::attachmentKeyPrefix(1, 2);
    const auto files = messages::resolveAttachments(body, prefix, &uploads, stored);
    if (!files) return;
    FUZZ_CHECK(files->size() <= messages::kMaxAttachments);
    std::set<std::string> keys;
    for (const auto& file : *files) {
        // Accepted files must lie under this prefix, and the slash stops a longer sibling prefix
        // from matching. Keys containing "taken" must not come through.
        FUZZ_CHECK(file.objectKey.starts_with(prefix + "/") && !file.objectKey.contains("taken"));
        // insert reports false for a key already seen, so the same object listed twice fails here.
        FUZZ_CHECK(keys.insert(file.objectKey).second);
        FUZZ_CHECK(!file.fileName.empty() && file.fileName != "." && file.fileName != "..");
        FUZZ_CHECK(std::ranges::none_of(file.fileName, [](char c) {
            // char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and pass
            // for a control character.
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
        }));
        checkText(file.fileName);
    }
}

void readCommand(const json::object& body) {
    const auto raw = http::optionalString(body, "rawInput");
    if (!raw || !*raw) return;
    // A fixed command with two options, so accepted input must yield one or two values.
    static const messages::CommandDefinition roll{1,      1,      2,
                                                  "dice", "roll", {{"sides", true}, {"label", false}}};
    const auto input = messages::parseCommandInput(**raw, roll);
    if (!input) return;
    FUZZ_CHECK(input->name == roll.name && !input->values.empty() &&
               input->values.size() <= roll.options.size());
}

// Message ids have exactly one spelling.
void readIds(const json::object& body) {
    for (const std::string_view field : {"replyToMessageId", "lastReadMessageId", "commandId"}) {
        const auto text = http::optionalString(body, field);
        if (!text || !*text) continue;
        // Printing the id must give back the text that was read. If "007" were accepted as 7, it
        // would print as "7" and fail.
        if (const auto id = http::idFromString(**text))
            FUZZ_CHECK(*id > 0 && http::idToString(*id) == **text);
    }
    (void)http::optionalBool(body, "suppressLinkPreview");
}

// Only the two text fields of an accepted request are checked, for valid UTF-8.
void readUploadRequest(const json::object& body) {
    const auto request = storage::UploadRequest::fromJson(body);
    if (!request) return;
    checkText(request->fileName);
    checkText(request->contentType);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept across inputs, so it is built once per process.
    static parlune::fuzz::StandInUploads uploads;
    const auto request = parlune::fuzz::makeRequest(boost::beast::http::verb::post, "/api/auth/register",
                                                    std::string(reinterpret_cast<const char*>(data), size));
    const auto body = request.jsonObject();
    if (!body) {
        // A body that yields no object must be refused with this one code, whatever was wrong with
        // it.
        FUZZ_CHECK(body.error().code == http::error_code::kInvalidJson);
        return 0;
    }
    readAccountFields(*body);
    readContent(*body);
    readAttachments(*body, uploads);
    readCommand(*body);
    readIds(*body);
    readUploadRequest(*body);
    return 0;
}
