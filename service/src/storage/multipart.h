#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlune::service::storage {

// One part of a multipart/form-data body. contentType and content view into the parsed body, which
// must outlive the part; the names are decoded copies (they may carry escapes).
struct FormPart {
    std::string name;
    std::optional<std::string> fileName;
    std::string_view contentType;  // empty when the part has none
    std::string_view content;
};

struct MultipartLimits {
    std::size_t maxParts = 16;
    std::size_t maxHeaderBytes = 4096;  // per part, the whole header block
};

enum class MultipartError {
    NotFormData,
    BadBoundary,
    MissingFirstBoundary,
    MissingFinalBoundary,
    BadDelimiter,
    HeadersTooLong,
    BadHeader,
    BadDisposition,
    TooManyParts,
};

std::string_view describe(MultipartError error);

// The boundary of a "multipart/form-data" Content-Type value, quoted or not, among other parameters.
std::expected<std::string, MultipartError> formDataBoundary(std::string_view contentType);

std::expected<std::vector<FormPart>, MultipartError> parseFormData(std::string_view contentType,
                                                                   std::string_view body,
                                                                   const MultipartLimits& limits = {});

// The first part with this name, or null.
const FormPart* findPart(const std::vector<FormPart>& parts, std::string_view name);

}  // namespace parlune::service::storage
