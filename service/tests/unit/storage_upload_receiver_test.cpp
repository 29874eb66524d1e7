/*
 * Feeds multipart upload bodies to an UploadReceiver piece by piece and checks what it answers and
 * what it leaves on disk. The fixture signs one policy and turns it into form fields; the tests
 * alter those fields, append a file part and write the resulting body to a sink. Refusals can come
 * from a write or from finish, and both the status and the error code matter. After a refusal the
 * temporary folder must be empty again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "storage/upload_receiver.h"
#include "test_server.h"

namespace parlune::service::storage {
namespace {

using testkit::filesUnder;

constexpr std::int64_t kNow = 1'800'000'000;
// The boundary has to match the one formHead and formBody write.
constexpr std::string_view kContentType = "multipart/form-data; boundary=XyZ";

// One form part; isFile adds the file name and a part type, which differs on purpose from the
// signed application/pdf.
struct Part {
    std::string name;
    std::string content;
    bool isFile = false;
};

// The parts up to and including the file's headers, then whatever of its content is given.
std::string formHead(const std::vector<Part>& parts) {
    std::string body;
    for (const Part& part : parts) {
        // The line break before a boundary belongs to the boundary, not to the content. It is
        // added only when another part follows, so the result ends exactly at the last content
        // byte and can be continued with more file bytes.
        if (!body.empty()) body += "\r\n";
        body += "--XyZ\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
        if (part.isFile) body += "; filename=\"scan.pdf\"\r\nContent-Type: application/octet-stream";
        body += "\r\n\r\n" + part.content;
    }
    return body;
}

std::string formBody(const std::vector<Part>& parts) {
    return formHead(parts) + "\r\n--XyZ--\r\n";
}

// The error code of a refusal; "accepted" when there was none.
template <typename Result>
std::string codeOf(const Result& result) {
    return result ? "accepted" : result.error().code;
}

class StorageUploadReceiver : public ::testing::Test {
  protected:
    StorageUploadReceiver() {
        // policy_ and signer_ are members with initializers, so they are ready when this body
        // fills fields_ with a valid signed form.
        for (auto& [name, value] : uploadFormFields(policy_, signer_.sign(policy_))) {
            fields_.push_back(Part{std::move(name), std::move(value)});
        }
    }

    [[nodiscard]] std::unique_ptr<http::BodySink> receiver() const {
        // Receivers made here share one backend and one set of keys in flight, so two of them can
        // compete for the same key.
        auto opened = UploadReceiver::open(backend_, inFlight_, kContentType);
        EXPECT_TRUE(opened);
        return opened ? std::move(*opened) : nullptr;
    }

    // The whole body in pieces of `pieceSize`, then the end.
    [[nodiscard]] http::HandlerResult upload(const std::string& body,
                                             std::size_t pieceSize = SIZE_MAX) const {
        auto sink = receiver();
        // substr clips the last piece, and SIZE_MAX sends the body in a single write. A pieceSize
        // of 0 would never advance. The first refused write ends the upload, and finish is then
        // not called.
        for (std::size_t at = 0; at < body.size(); at += pieceSize) {
            if (auto written = sink->write(std::string_view(body).substr(at, pieceSize)); !written)
                return std::unexpected(written.error());
        }
        return sink->finish();
    }

    [[nodiscard]] std::vector<Part> withFile(std::vector<Part> parts,
                                             std::string content = "0123456789") const {
        // The file goes last, as the receiver requires. The default content is 10 bytes, exactly
        // the size the policy signs.
        parts.push_back(Part{"file", std::move(content), true});
        return parts;
    }

    // Changes the field but keeps the policy and signature made for the original value, so the
    // form no longer agrees with what was signed.
    [[nodiscard]] std::vector<Part> replaced(std::string_view name, std::string value) const {
        std::vector<Part> parts = fields_;
        for (Part& part : parts) {
            if (part.name == name) part.content = value;
        }
        return parts;
    }

    [[nodiscard]] std::vector<Part> without(std::string_view name) const {
        std::vector<Part> parts;
        for (const Part& part : fields_) {
            if (part.name != name) parts.push_back(part);
        }
        return parts;
    }

    // Nothing of the upload is left: no object, no staged file, no marker.
    void expectNothingStored() const {
        // locate asks only for the policy's key; the file count also catches content stored under
        // another one, as the "other key" case might do.
        EXPECT_FALSE(backend_->objects.locate(policy_.key));
        EXPECT_EQ(filesUnder(dir_.path()), 0U);
    }

    testkit::TempDir dir_;
    // The backend's clock reads this at each call, so a test moves time by assigning to it.
    std::int64_t now_ = kNow;
    std::shared_ptr<StorageBackend> backend_ = std::make_shared<StorageBackend>(
        dir_.path(), "service-secret",
        [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
    std::shared_ptr<KeysInFlight> inFlight_ = std::make_shared<KeysInFlight>();
    const PolicySigner signer_{"service-secret"};
    // Allows 10 bytes under this key and type until 600 seconds after kNow.
    const UploadPolicy policy_{"attachments/0a1b/scan.pdf", "application/pdf", 10, kNow + 600};
    std::vector<Part> fields_;
};

TEST_F(StorageUploadReceiver, StoresAFileArrivingInPiecesAsAnUnattachedObject) {
    // Single bytes split each boundary and header across writes, 7 splits them unevenly, and
    // SIZE_MAX delivers the body whole.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, SIZE_MAX}) {
        SCOPED_TRACE(pieceSize);
        const auto answer = upload(formBody(withFile(fields_)), pieceSize);
        ASSERT_TRUE(answer) << answer.error().message;
        EXPECT_EQ(answer->status, boost::beast::http::status::no_content);
        const auto stored = backend_->objects.get(policy_.key);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->bytes, "0123456789");
        EXPECT_EQ(stored->meta.contentType, "application/pdf") << "the signed type, not the part's";
        EXPECT_EQ(stored->meta.fileName, "scan.pdf");
        // The count of 1 proves the upload left a marker stamped kNow. Expiring also removes the
        // object, so the next round can upload under the same key.
        EXPECT_EQ(backend_->unattached.expire(kNow + 60, std::chrono::seconds(60)), 1U);
        EXPECT_EQ(filesUnder(dir_.path()), 0U) << "no staged file is left";
    }
}

TEST_F(StorageUploadReceiver, RefusesFormsThePolicyDoesNotAllowAndStoresNothing) {
    // Starts from an empty form, so the file part comes before the signed fields.
    std::vector<Part> fileFirst = withFile({});
    fileFirst.insert(fileFirst.end(), fields_.begin(), fields_.end());
    std::vector<Part> twoKeys = fields_;
    twoKeys.push_back(Part{"key", "attachments/other/x.pdf"});
    std::vector<Part> textFile = fields_;
    // isFile stays false, so the part is named "file" but carries no file name.
    textFile.push_back(Part{"file", "0123"});
    std::vector<Part> fieldAfterFile = withFile(fields_);
    fieldAfterFile.push_back(Part{"note", "late"});
    std::vector<Part> hugeField = fields_;
    // The padding alone is as long as kMaxFieldBytes, and the signed fields come on top of it.
    hugeField.push_back(Part{"padding", std::string(UploadReceiver::kMaxFieldBytes, 'p')});

    const struct {
        std::string label;
        std::vector<Part> parts;
        unsigned status;
        std::string code;
    } cases[] = {
        {"one byte over the limit", withFile(fields_, "0123456789A"), 413, "storage.upload_too_large"},
        {"wrong signature", withFile(replaced("x-parlune-signature", std::string(64, '0'))), 403,
         "storage.upload_forbidden"},
        {"other key", withFile(replaced("key", "avatars/0a1b/scan.pdf")), 403, "storage.upload_forbidden"},
        {"other content type", withFile(replaced("Content-Type", "text/html")), 403,
         "storage.upload_forbidden"},
        {"empty file", withFile(fields_, ""), 400, "storage.upload_invalid"},
        {"no policy", withFile(without("policy")), 400, "storage.upload_invalid"},
        {"no signature", withFile(without("x-parlune-signature")), 400, "storage.upload_invalid"},
        {"no key", withFile(without("key")), 400, "storage.upload_invalid"},
        {"no content type", withFile(without("Content-Type")), 400, "storage.upload_invalid"},
        {"two keys", withFile(twoKeys), 400, "storage.upload_invalid"},
        {"no file", fields_, 400, "storage.upload_invalid"},
        {"file before the fields", fileFirst, 400, "storage.upload_invalid"},
        {"two files", withFile(withFile(fields_)), 400, "storage.upload_invalid"},
        {"a field after the file", fieldAfterFile, 400, "storage.upload_invalid"},
        {"file without a file name", textFile, 400, "storage.upload_invalid"},
        {"fields too large", withFile(hugeField), 400, "storage.upload_invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Sent in one write; upload returns the refusal whether write or finish raised it.
        const auto answer = upload(formBody(c.parts));
        ASSERT_FALSE(answer);
        EXPECT_EQ(static_cast<unsigned>(answer.error().status), c.status) << answer.error().message;
        EXPECT_EQ(answer.error().code, c.code);
        expectNothingStored();
    }
}

TEST_F(StorageUploadReceiver, RefusesAnExpiredOrForeignPolicy) {
    const std::string body = formBody(withFile(fields_));
    // A policy is void from its expiry second on: now_ equals the expiry here, not one second
    // more.
    now_ = kNow + 600;
    EXPECT_EQ(codeOf(upload(body)), "storage.upload_forbidden");
    now_ = kNow;
    std::vector<Part> foreign;
    // The same policy signed with another secret, so only the signature differs from the valid
    // form.
    for (auto& [name, value] : uploadFormFields(policy_, PolicySigner("other-secret").sign(policy_)))
        foreign.push_back(Part{std::move(name), std::move(value)});
    EXPECT_EQ(codeOf(upload(formBody(withFile(foreign)))), "storage.upload_forbidden");
    expectNothingStored();
}

// The attacks: each is refused by the piece that shows it, without waiting for the rest of the body.
TEST_F(StorageUploadReceiver, RefusesAsSoonAsAPieceShowsTheUploadIsNotAllowed) {
    const struct {
        std::string label;
        std::vector<std::string> pieces;  // every piece but the last is accepted
        unsigned status;
    } cases[] = {
        {"forged signature, at the file's headers",
         {formHead(withFile(replaced("x-parlune-signature", std::string(64, '0')), "012"))},
         403},
        // The last few bytes seen could still start the closing boundary, so the piece that passes the
        // limit must be longer than that.
        {"file past the signed size",
         {formHead(withFile(fields_, "01234")), "56789", std::string(20, 'A')},
         413},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto sink = receiver();
        // In the size case the first piece brings 5 file bytes and the second 5 more, which is
        // exactly the 10 allowed. The 20 that follow are longer than the 7 bytes of a line break
        // and "--XyZ", so they cannot all be held back as a possible boundary.
        for (std::size_t i = 0; i + 1 < c.pieces.size(); ++i) ASSERT_TRUE(sink->write(c.pieces[i]));
        const auto refused = sink->write(c.pieces.back());
        ASSERT_FALSE(refused);
        EXPECT_EQ(static_cast<unsigned>(refused.error().status), c.status);
        // Destroys the receiver first, because the folder is checked as it stands once the upload
        // is gone.
        sink.reset();
        expectNothingStored();
    }
}

TEST_F(StorageUploadReceiver, ABodyThatBreaksOffLeavesNothingAndFreesTheKey) {
    // Ends after 5 of the 10 file bytes with no closing boundary, like a body cut off midway.
    const std::string head = formHead(withFile(fields_, "01234"));
    auto first = receiver();
    ASSERT_TRUE(first->write(head));
    EXPECT_EQ(filesUnder(dir_.path() / "objects" / "incoming"), 1U) << "the file is staged as it arrives";
    // While it is being written the key is taken.
    auto second = receiver();
    EXPECT_EQ(codeOf(second->write(head)), "storage.object_exists");

    first.reset();  // the connection dropped
    expectNothingStored();

    // A form that ends inside the file is refused when the body ends.
    auto cut = receiver();
    // Accepted although second still exists: dropping first freed the key, and the refused
    // receiver does not hold it.
    ASSERT_TRUE(cut->write(head));
    EXPECT_EQ(codeOf(cut->finish()), "storage.upload_invalid");
    cut.reset();
    expectNothingStored();

    // A complete upload under the same key shows that neither the dropped nor the cut body still
    // blocks it.
    EXPECT_TRUE(upload(formBody(withFile(fields_)))) << "the key is free again";
}

}  // namespace
}  // namespace parlune::service::storage
