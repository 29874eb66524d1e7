#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "storage/upload_form.h"

namespace parlune::service::storage {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::string_view kContentType = "multipart/form-data; boundary=XyZ";

struct Part {
    std::string name;
    std::string content;
    bool isFile = false;
};

std::string formBody(const std::vector<Part>& parts) {
    std::string body;
    for (const Part& part : parts) {
        body += "--XyZ\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
        if (part.isFile) body += "; filename=\"scan.pdf\"\r\nContent-Type: application/octet-stream";
        body += "\r\n\r\n" + part.content + "\r\n";
    }
    return body + "--XyZ--\r\n";
}

class StorageUploadForm : public ::testing::Test {
  protected:
    StorageUploadForm() {
        const SignedPolicy signedPolicy = signer_.sign(policy_);
        for (auto& [name, value] : uploadFormFields(policy_, signedPolicy)) {
            fields_.push_back(Part{std::move(name), std::move(value)});
        }
    }

    [[nodiscard]] std::vector<Part> withFile(std::vector<Part> parts,
                                             std::string content = "0123456789") const {
        parts.push_back(Part{"file", std::move(content), true});
        return parts;
    }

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

    const PolicySigner signer_{"service-secret"};
    const UploadPolicy policy_{"attachments/0a1b/scan.pdf", "application/pdf", 10, kNow + 600};
    std::vector<Part> fields_;
};

TEST_F(StorageUploadForm, AcceptsTheSessionsFieldsWithAFileWithinTheLimit) {
    const std::string body = formBody(withFile(fields_));
    const auto parts = parseFormData(kContentType, body);
    ASSERT_TRUE(parts);
    const auto accepted = checkUploadForm(*parts, signer_, kNow);
    ASSERT_TRUE(accepted) << describe(accepted.error());
    EXPECT_EQ(accepted->policy, policy_);
    EXPECT_EQ(accepted->file->content, "0123456789");
    EXPECT_EQ(accepted->file->fileName, "scan.pdf");
}

TEST_F(StorageUploadForm, RefusesFormsThePolicyDoesNotAllow) {
    std::vector<Part> fileFirst = withFile({});
    fileFirst.insert(fileFirst.end(), fields_.begin(), fields_.end());
    std::vector<Part> twoKeys = fields_;
    twoKeys.push_back(Part{"key", "attachments/other/x.pdf"});
    std::vector<Part> twoFiles = withFile(withFile(fields_));
    std::vector<Part> textFile = fields_;
    textFile.push_back(Part{"file", "0123"});

    const struct {
        std::string label;
        std::vector<Part> parts;
        UploadFormError error;
        int status;
    } cases[] = {
        {"one byte over the limit", withFile(fields_, "0123456789A"), UploadFormError::TooLarge, 413},
        {"empty file", withFile(fields_, ""), UploadFormError::EmptyFile, 400},
        {"no policy", withFile(without("policy")), UploadFormError::MissingField, 400},
        {"no signature", withFile(without("x-parlune-signature")), UploadFormError::MissingField, 400},
        {"no key", withFile(without("key")), UploadFormError::MissingField, 400},
        {"no content type", withFile(without("Content-Type")), UploadFormError::MissingField, 400},
        {"wrong signature", withFile(replaced("x-parlune-signature", std::string(64, '0'))),
         UploadFormError::BadSignature, 403},
        {"other key", withFile(replaced("key", "avatars/0a1b/scan.pdf")), UploadFormError::KeyMismatch, 403},
        {"other content type", withFile(replaced("Content-Type", "text/html")),
         UploadFormError::ContentTypeMismatch, 403},
        {"two keys", withFile(twoKeys), UploadFormError::DuplicateField, 400},
        {"no file", fields_, UploadFormError::MissingFile, 400},
        {"file not last", fileFirst, UploadFormError::FileNotLast, 400},
        {"two files", twoFiles, UploadFormError::DuplicateField, 400},
        {"file without a file name", textFile, UploadFormError::MissingFile, 400},
    };
    for (const auto& c : cases) {
        const std::string body = formBody(c.parts);
        const auto parts = parseFormData(kContentType, body);
        ASSERT_TRUE(parts) << c.label;
        const auto accepted = checkUploadForm(*parts, signer_, kNow);
        ASSERT_FALSE(accepted) << c.label;
        EXPECT_EQ(accepted.error(), c.error) << c.label << ": " << describe(accepted.error());
        EXPECT_EQ(httpStatusFor(accepted.error()), c.status) << c.label;
    }
}

TEST_F(StorageUploadForm, RefusesAnExpiredOrForeignPolicy) {
    const std::string body = formBody(withFile(fields_));
    const auto parts = parseFormData(kContentType, body);
    ASSERT_TRUE(parts);
    EXPECT_EQ(checkUploadForm(*parts, signer_, kNow + 600).error(), UploadFormError::Expired);
    EXPECT_EQ(checkUploadForm(*parts, PolicySigner("other-secret"), kNow).error(),
              UploadFormError::BadSignature);
    EXPECT_EQ(httpStatusFor(UploadFormError::Expired), 403);
}

}  // namespace
}  // namespace parlune::service::storage
