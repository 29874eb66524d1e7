// The bytes a hub connection receives: split into records, the first read as the handshake and the rest
// as hub messages answered through a stand-in for the hub methods. Whatever comes in, the records must
// not depend on how the bytes were cut into frames, and every reply must be well-framed JSON.

#include <boost/json/parse.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/hub_dispatch.h"
#include "hub/protocol.h"
#include "support/check.h"

namespace hub = parlune::service::hub;

namespace {

// Answers as the real methods can: nothing, a value, or a refusal, chosen by the id passed.
class StandInMethods final : public hub::HubMethods {
  public:
    hub::MethodResult ping(const hub::CallerContext&) override { return boost::json::value(); }
    hub::MethodResult joinServer(const hub::CallerContext&, const std::string& id) override {
        return answer(id);
    }
    hub::MethodResult leaveServer(const hub::CallerContext&, const std::string& id) override {
        return answer(id);
    }
    hub::MethodResult joinChannel(const hub::CallerContext&, const std::string& id) override {
        return answer(id);
    }
    hub::MethodResult leaveChannel(const hub::CallerContext&, const std::string& id) override {
        return answer(id);
    }
    hub::MethodResult joinConversation(const hub::CallerContext&, const std::string& id) override {
        return answer(id);
    }
    hub::MethodResult leaveConversation(const hub::CallerContext&, const std::string& id) override {
        return answer(id);
    }
    hub::MethodResult startTyping(const hub::CallerContext&, const std::string& id) override {
        return answer(id);
    }
    hub::MethodResult startConversationTyping(const hub::CallerContext&, const std::string& id) override {
        return answer(id);
    }

  private:
    static hub::MethodResult answer(const std::string& id) {
        if (id.empty()) return std::unexpected(std::string("Not a member."));
        if (id.front() == 'v') return boost::json::value(id);
        return boost::json::value();
    }
};

// Replies are zero or more records, each a JSON object ending in the separator.
void checkFramed(std::string_view reply) {
    while (!reply.empty()) {
        const std::size_t end = reply.find(hub::kRecordSeparator);
        FUZZ_CHECK(end != std::string_view::npos);
        boost::system::error_code ec;
        const auto value = boost::json::parse(reply.substr(0, end), ec);
        FUZZ_CHECK(!ec && value.is_object());
        reply.remove_prefix(end + 1);
    }
}

struct Split {
    std::vector<std::string> records;
    bool failed = false;
    bool partial = false;
};

Split split(std::string_view bytes, std::size_t frameSize) {
    hub::RecordReader reader;
    Split result;
    for (std::size_t at = 0; at < bytes.size() && !result.failed; at += frameSize) {
        auto records = reader.feed(bytes.substr(at, frameSize));
        if (!records) {
            result.failed = true;
            break;
        }
        for (auto& record : *records) result.records.push_back(std::move(record));
    }
    result.partial = reader.hasPartialRecord();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Split whole = split(bytes, bytes.size() + 1);
    const Split framed = split(bytes, 1 + size % 7);
    FUZZ_CHECK(whole.failed == framed.failed);
    if (whole.failed) return 0;
    FUZZ_CHECK(whole.records == framed.records && whole.partial == framed.partial);
    if (whole.records.empty()) return 0;

    const hub::HandshakeAnswer handshake = hub::answerHandshake(whole.records.front());
    checkFramed(handshake.response);
    if (!handshake.accepted) return 0;
    FUZZ_CHECK(handshake.response == "{}\x1e");

    StandInMethods methods;
    const hub::CallerContext caller{"connection", "user"};
    for (std::size_t i = 1; i < whole.records.size(); ++i) {
        const hub::DispatchOutcome outcome = hub::dispatchRecord(methods, caller, whole.records[i]);
        checkFramed(outcome.reply);
        if (outcome.closeConnection) break;
    }
    return 0;
}
