#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlune::service::storage {

// One part of a multipart/form-data body. content views into the parsed body, which must outlive the
// part; the names are decoded copies (they may carry escapes).
struct FormPart {
    std::string name;
    std::optional<std::string> fileName;
    std::string contentType;  // empty when the part has none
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

// What FormDataReader::next found.
struct FormEvent {
    enum class Kind {
        NeedMore,   // nothing more can be told until more of the body arrives
        PartStart,  // `part` has the name, file name and type of the part whose content follows
        Content,    // `content` is the next piece of the current part's content
        PartEnd,
        End,  // the closing boundary; anything after it is ignored
    };
    Kind kind = Kind::NeedMore;
    std::size_t consumed = 0;  // how much of the input was used up; pass the rest next time
    FormPart part;             // PartStart only; its content stays empty
    std::string_view content;  // Content only; views into the input
};

// Reads a multipart/form-data body as it arrives. It keeps no body bytes: the caller holds what is not yet
// consumed and passes it again with more appended. Content is handed out as soon as it cannot be the
// start of a boundary, so the caller never holds more than one header block (MultipartLimits) and a
// boundary's length.
class FormDataReader {
  public:
    static std::expected<FormDataReader, MultipartError> open(std::string_view contentType,
                                                              const MultipartLimits& limits = {});

    // `input` is the body from its first unconsumed byte; `complete` says that nothing follows it. An
    // error is final.
    std::expected<FormEvent, MultipartError> next(std::string_view input, bool complete);

  private:
    enum class State { Start, Preamble, AfterDelimiter, Headers, Content, Epilogue };

    FormDataReader(const std::string& boundary, const MultipartLimits& limits);

    std::string delimiter_;  // "--" + boundary
    std::string separator_;  // CRLF + delimiter: what ends a part's content
    MultipartLimits limits_;
    State state_ = State::Start;
    std::size_t parts_ = 0;
};

// A whole body at once; each part's content views into `body`.
std::expected<std::vector<FormPart>, MultipartError> parseFormData(std::string_view contentType,
                                                                   std::string_view body,
                                                                   const MultipartLimits& limits = {});

// The first part with this name, or null.
const FormPart* findPart(const std::vector<FormPart>& parts, std::string_view name);

}  // namespace parlune::service::storage
