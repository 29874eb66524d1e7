#pragma once

// Shared by the storage route tests: a server with the storage domain, its upload service, and the two
// multipart encodings a presigned upload arrives in.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/storage_domain.h"
#include "storage/upload_service.h"
#include "test_server.h"

namespace parlune::service::testkit {

struct TestFormPart {
    std::string name;
    std::string content;
    std::optional<std::string> fileName;  // set for the file part
    std::optional<std::string> contentType;
};

inline std::string multipartBody(const std::string& boundary, const std::vector<TestFormPart>& parts) {
    std::string body;
    for (const auto& part : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
        if (part.fileName) body += "; filename=\"" + *part.fileName + "\"";
        body += "\r\n";
        if (part.contentType) body += "Content-Type: " + *part.contentType + "\r\n";
        body += "\r\n" + part.content + "\r\n";
    }
    return body + "--" + boundary + "--\r\n";
}

struct TestForm {
    std::string contentType;
    std::string body;
};

// As a browser's FormData: the session's fields in the given order, then the file.
inline TestForm browserForm(const std::vector<std::pair<std::string, std::string>>& fields,
                            const std::string& fileName, const std::string& content,
                            const std::string& fileType = "application/octet-stream") {
    const std::string boundary = "----WebKitFormBoundary7MA4YWxkTrZu0gW";
    std::vector<TestFormPart> parts;
    for (const auto& [name, value] : fields) parts.push_back({name, value, std::nullopt, std::nullopt});
    parts.push_back({"file", content, fileName, fileType});
    return {"multipart/form-data; boundary=" + boundary, multipartBody(boundary, parts)};
}

// As the desktop host's multipart writer: a quoted boundary with base64 characters, the fields in its
// map's order (here reversed), then the file typed by the "Content-Type" field.
inline TestForm hostForm(const std::vector<std::pair<std::string, std::string>>& fields,
                         const std::string& fileName, const std::string& content) {
    const std::string boundary = "boundary_.oOo._MjQ3Nzk+NDI2/zE5NjM=";
    std::vector<TestFormPart> parts;
    std::optional<std::string> fileType;
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        parts.push_back({it->first, it->second, std::nullopt, std::nullopt});
        if (it->first == "Content-Type") fileType = it->second;
    }
    parts.push_back({"file", content, fileName, fileType});
    return {"multipart/form-data; boundary=\"" + boundary + "\"", multipartBody(boundary, parts)};
}

class StorageServer {
  public:
    StorageServer() : server_(std::vector<app::DomainSetup>{storage::registerRoutes}) {}
    explicit StorageServer(config::Config config, storage::StorageOptions options = {})
        : server_(std::move(config), {storage::domainWith(std::move(options))}) {}

    storage::UploadService& uploads() {
        return *server_.app().context().services.find<storage::UploadService>();
    }
    [[nodiscard]] const config::Config& config() { return server_.app().config(); }
    TestServer& server() { return server_; }

    // The path and query of an absolute URL the service made.
    std::string target(const std::string& url) {
        const auto& origin = config().publicOrigin;
        EXPECT_TRUE(url.starts_with(origin)) << url;
        return url.substr(origin.size());
    }

    HttpResult post(const TestForm& form) {
        return server_.request(boost::beast::http::verb::post, "/storage/uploads", form.body,
                               {{"Content-Type", form.contentType}});
    }
    HttpResult get(const std::string& target) {
        return server_.request(boost::beast::http::verb::get, target);
    }

    // The user the sessions of these tests are handed out to.
    static constexpr std::int64_t kOwner = 7;

    storage::UploadSession session(const std::string& prefix, const std::string& fileName,
                                   const std::string& contentType, std::uint64_t size,
                                   bool isPublic = false) {
        auto made = uploads().createSession(kOwner, prefix, {fileName, contentType, size},
                                            {std::uint64_t{1} << 20U, {}, isPublic});
        EXPECT_TRUE(made) << (made ? "" : made.error().message);
        return made ? *made : storage::UploadSession{};
    }

    // Creates a session and uploads `content` through it; answers the object key.
    std::string store(const std::string& prefix, const std::string& fileName, const std::string& contentType,
                      const std::string& content, bool isPublic = false) {
        const auto made = session(prefix, fileName, contentType, content.size(), isPublic);
        const auto answer = post(browserForm(made.fields, fileName, content, contentType));
        EXPECT_EQ(answer.status, 204U) << answer.body;
        return made.objectKey;
    }

  private:
    TestServer server_;
};

}  // namespace parlune::service::testkit
