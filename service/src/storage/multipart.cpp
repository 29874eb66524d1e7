/*
 * Turns a multipart/form-data body into named parts, either piece by piece as bytes arrive or all
 * at once. The boundary comes from the Content-Type value, and FormDataReader::next then walks the
 * body as a state machine: first delimiter, headers, content, delimiter again, until the closing
 * "--". The state lives in the reader while the unread bytes stay with the caller, who must pass
 * them again from the first unconsumed one. parseFormData drives the same reader over a complete
 * body. Malformed input ends in a MultipartError rather than in a guess at what was meant.
 */
#include "storage/multipart.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace parlune::service::storage {

namespace {

constexpr std::string_view kCrlf = "\r\n";
// RFC 2046 allows a boundary of at most 70 characters, not counting the two hyphens put before it.
constexpr std::size_t kMaxBoundary = 70;

// The name views into the parsed text, but the value is a copy, because undoing quoted escapes can
// change it.
struct Parameter {
    std::string_view name;
    std::string value;
};

// type views into the parsed text too, so the whole value must not outlive that text.
struct ParameterisedValue {
    std::string_view type;
    std::vector<Parameter> parameters;
};

// Folds ASCII letters only and ignores the locale, so bytes of UTF-8 text pass unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The characters HTTP allows in a token. White space, ';', '=' and '"' are not among them, which
// is what ends a parameter name in parseParameterised.
bool isTokenChar(char c) {
    return isAlnum(c) || std::string_view("!#$%&'*+-.^_`|~").contains(c);
}

bool isWhite(char c) {
    return c == ' ' || c == '\t';
}

bool isControl(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters, which would refuse UTF-8 file names.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
    return text;
}

void skipWhite(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && isWhite(text[pos])) ++pos;
}

// A quoted-string starting at the opening quote. Only \" and \\ are escapes: browsers write other
// backslashes literally (they percent-encode quotes instead), so a lone backslash stays as it is.
std::optional<std::string> readQuoted(std::string_view text, std::size_t& pos) {
    // On success pos ends just past the closing quote, where the caller goes on reading. Text that
    // runs out before a closing quote gives nullopt.
    std::string value;
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return value;
        }
        if (c == '\\' && pos + 1 < text.size() && (text[pos + 1] == '"' || text[pos + 1] == '\\')) {
            value += text[++pos];
            continue;
        }
        value += c;
    }
    return std::nullopt;
}

// "type; name=value; name="value"" with optional white space around the separators.
std::optional<ParameterisedValue> parseParameterised(std::string_view text) {
    ParameterisedValue result;
    // Without a ';' pos is npos: substr then takes the whole text as the type, and the loop below
    // does not run.
    std::size_t pos = text.find(';');
    result.type = trimmed(text.substr(0, pos));
    if (result.type.empty()) return std::nullopt;
    while (pos < text.size()) {
        // Every pass begins with pos on a ';': the first one was found above, and later ones are
        // ensured by the check at the end of the loop body.
        ++pos;  // the ';'
        skipWhite(text, pos);
        if (pos == text.size()) break;  // a trailing ';'
        const std::size_t nameStart = pos;
        while (pos < text.size() && isTokenChar(text[pos])) ++pos;
        const std::string_view name = text.substr(nameStart, pos - nameStart);
        skipWhite(text, pos);
        // An empty name also catches a doubled separator, as in "a;;b=c", while a single ';' at
        // the very end was accepted above.
        if (name.empty() || pos == text.size() || text[pos] != '=') return std::nullopt;
        ++pos;
        skipWhite(text, pos);
        std::string value;
        if (pos < text.size() && text[pos] == '"') {
            auto quoted = readQuoted(text, pos);
            if (!quoted) return std::nullopt;
            value = std::move(*quoted);
        } else {
            // An unquoted value runs to white space, ';' or a quote and is not held to token
            // characters, so boundary=a/b is accepted. It may not be empty, whereas a quoted ""
            // may.
            const std::size_t valueStart = pos;
            while (pos < text.size() && text[pos] != ';' && !isWhite(text[pos]) && text[pos] != '"') ++pos;
            value = text.substr(valueStart, pos - valueStart);
            if (value.empty()) return std::nullopt;
        }
        skipWhite(text, pos);
        // Anything but a separator after the value is an error: b"c" stops at its first quote and
        // fails here.
        if (pos < text.size() && text[pos] != ';') return std::nullopt;
        result.parameters.push_back(Parameter{name, std::move(value)});
    }
    return result;
}

// The one parameter of that name; nullopt-in-expected when absent, an error when repeated.
std::expected<const Parameter*, bool> uniqueParameter(const ParameterisedValue& value,
                                                      std::string_view name) {
    // An absent name gives a null pointer inside a successful result, so callers must test both.
    // The pointer leads into value.parameters and is good only as long as value lives.
    const Parameter* found = nullptr;
    for (const Parameter& parameter : value.parameters) {
        if (!equalsIgnoringCase(parameter.name, name)) continue;
        if (found != nullptr) return std::unexpected(false);
        found = &parameter;
    }
    return found;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char l = lower(c);
    if (l >= 'a' && l <= 'f') return l - 'a' + 10;
    return -1;
}

// Browsers and the desktop host write '"', CR and LF in field and file names as %22, %0D and %0A;
// every other '%' is literal, so only these three are decoded.
std::string decodeFormName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The size check needs both digits to be present, so a '%' near the end of the text stays
        // literal. As an example, a%22b%41 becomes a"b%41, since %41 is not one of the three.
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
            hexDigit(text[i + 2]) >= 0) {
            const int byte = hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]);
            if (byte == 0x22 || byte == 0x0D || byte == 0x0A) {
                out += static_cast<char>(byte);
                // Together with the loop's own step this passes over all three characters, so
                // decoded output is never decoded a second time.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The set RFC 2046 gives for boundaries. It includes the space, which isValidBoundary refuses as
// the last character.
bool isBoundaryChar(char c) {
    return isAlnum(c) || std::string_view("'()+_,-./:=? ").contains(c);
}

bool isValidBoundary(std::string_view boundary) {
    return !boundary.empty() && boundary.size() <= kMaxBoundary && boundary.back() != ' ' &&
           std::ranges::all_of(boundary, isBoundaryChar);
}

// Gives the offset of the first match or npos. The searcher can skip ahead on a mismatch, which
// suits long content with few boundaries.
std::size_t findIn(std::string_view text, std::string_view pattern) {
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    const auto found = std::search(text.begin(), text.end(), searcher);
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

// Checks one header line and stores what it says in part. The two flags belong to the whole header
// block, so a repeated header is noticed across calls. Headers other than the two known ones must
// still be well formed, but are then ignored.
std::expected<void, MultipartError> applyHeader(std::string_view line, FormPart& part, bool& sawDisposition,
                                                bool& sawContentType) {
    if (line.empty() || isWhite(line.front())) return std::unexpected(MultipartError::BadHeader);  // folding
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::unexpected(MultipartError::BadHeader);
    const std::string_view name = line.substr(0, colon);
    // A space before the colon, as in "Name :", fails here because a space is no token character.
    if (!std::ranges::all_of(name, isTokenChar)) return std::unexpected(MultipartError::BadHeader);
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (std::ranges::any_of(value, isControl)) return std::unexpected(MultipartError::BadHeader);

    if (equalsIgnoringCase(name, "Content-Disposition")) {
        if (sawDisposition) return std::unexpected(MultipartError::BadDisposition);
        sawDisposition = true;
        const auto disposition = parseParameterised(value);
        if (!disposition || !equalsIgnoringCase(disposition->type, "form-data")) {
            return std::unexpected(MultipartError::BadDisposition);
        }
        const auto fieldName = uniqueParameter(*disposition, "name");
        const auto fileName = uniqueParameter(*disposition, "filename");
        // The field name must be present exactly once, while filename may be missing but not
        // repeated. A filename* parameter parses, yet it does not match "filename" and so has no
        // effect.
        if (!fieldName || *fieldName == nullptr || !fileName)
            return std::unexpected(MultipartError::BadDisposition);
        part.name = decodeFormName((*fieldName)->value);
        // fileName stays nullopt for a plain field, which keeps it apart from a file sent with an
        // empty name.
        if (*fileName != nullptr) part.fileName = decodeFormName((*fileName)->value);
    } else if (equalsIgnoringCase(name, "Content-Type")) {
        if (sawContentType) return std::unexpected(MultipartError::BadHeader);
        sawContentType = true;
        part.contentType = value;
    }
    return {};
}

// Takes the header block without its closing blank line, so the last line has no CRLF and end is
// npos there.
std::expected<void, MultipartError> parseHeaders(std::string_view block, FormPart& part) {
    bool sawDisposition = false;
    bool sawContentType = false;
    while (!block.empty()) {
        const std::size_t end = block.find(kCrlf);
        const std::string_view line = block.substr(0, end);
        // The line was cut at CRLF, so a CR or LF still inside it stands alone and is refused
        // rather than taken as a line end.
        if (line.find_first_of("\r\n") != std::string_view::npos)
            return std::unexpected(MultipartError::BadHeader);
        if (auto applied = applyHeader(line, part, sawDisposition, sawContentType); !applied) return applied;
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + kCrlf.size());
    }
    // Content-Type is optional, but without a disposition the part would have no name.
    if (!sawDisposition) return std::unexpected(MultipartError::BadDisposition);
    return {};
}

}  // namespace

std::string_view describe(MultipartError error) {
    switch (error) {
        case MultipartError::NotFormData:
            return "the request is not multipart/form-data";
        case MultipartError::BadBoundary:
            return "the multipart boundary is missing or invalid";
        case MultipartError::MissingFirstBoundary:
            return "the body does not start with the multipart boundary";
        case MultipartError::MissingFinalBoundary:
            return "the body ends before the final multipart boundary";
        case MultipartError::BadDelimiter:
            return "a multipart boundary line is malformed";
        case MultipartError::HeadersTooLong:
            return "the headers of a part are too long";
        case MultipartError::BadHeader:
            return "a part header is malformed";
        case MultipartError::BadDisposition:
            return "a part has no valid form-data Content-Disposition";
        case MultipartError::TooManyParts:
            return "the form has too many parts";
    }
    // Reached only for a value that is none of the enumerators.
    return "the multipart body is malformed";
}

// Another or unreadable media type gives NotFormData. Once the type is right, a missing, repeated
// or invalid boundary gives BadBoundary. The result is a copy, so it does not depend on
// contentType afterwards.
std::expected<std::string, MultipartError> formDataBoundary(std::string_view contentType) {
    if (std::ranges::any_of(contentType, isControl)) return std::unexpected(MultipartError::NotFormData);
    const auto parsed = parseParameterised(contentType);
    if (!parsed || !equalsIgnoringCase(parsed->type, "multipart/form-data")) {
        return std::unexpected(MultipartError::NotFormData);
    }
    const auto boundary = uniqueParameter(*parsed, "boundary");
    if (!boundary || *boundary == nullptr || !isValidBoundary((*boundary)->value)) {
        return std::unexpected(MultipartError::BadBoundary);
    }
    return (*boundary)->value;
}

// separator_ is built from delimiter_, which works because delimiter_ is declared first in the
// class. For the boundary XY they are "--XY" (4 bytes) and CRLF plus "--XY" (6 bytes).
FormDataReader::FormDataReader(const std::string& boundary, const MultipartLimits& limits)
    : delimiter_("--" + boundary), separator_(std::string(kCrlf) + delimiter_), limits_(limits) {}

std::expected<FormDataReader, MultipartError> FormDataReader::open(std::string_view contentType,
                                                                   const MultipartLimits& limits) {
    const auto boundary = formDataBoundary(contentType);
    if (!boundary) return std::unexpected(boundary.error());
    return FormDataReader(*boundary, limits);
}

std::expected<FormEvent, MultipartError> FormDataReader::next(std::string_view input, bool complete) {
    using Kind = FormEvent::Kind;
    // Counts the bytes used during this call. One call may pass through several states before it
    // has an event, so even NeedMore can report consumed bytes, and the caller must drop them
    // because state_ has already moved on.
    std::size_t pos = 0;
    // Captures pos by reference: an event reports the position at the moment it is made, so pos
    // has to be advanced first.
    const auto event = [&pos](Kind kind) {
        FormEvent found;
        found.kind = kind;
        found.consumed = pos;
        return found;
    };
    // Of `size` unmatched bytes, how many cannot be the start of a separator.
    const auto settled = [this](std::size_t size) {
        // With a 6-byte separator, the last 5 of 10 unmatched bytes might begin one, so 5 are
        // settled. With 5 bytes or fewer, none are.
        return size >= separator_.size() ? size - (separator_.size() - 1) : 0;
    };
    while (true) {
        const std::string_view rest = input.substr(pos);
        switch (state_) {
            case State::Start:
                // Only here may the first delimiter come without a line break before it.
                if (!complete && rest.size() < delimiter_.size() && delimiter_.starts_with(rest))
                    return event(Kind::NeedMore);
                if (rest.starts_with(delimiter_)) {
                    pos += delimiter_.size();
                    state_ = State::AfterDelimiter;
                } else {
                    // Nothing is consumed here, so Preamble searches the same bytes again for a
                    // delimiter that follows a line break.
                    state_ = State::Preamble;
                }
                break;
            case State::Preamble: {
                // Anything before the first delimiter is a preamble and is ignored.
                const std::size_t found = findIn(rest, separator_);
                if (found == std::string_view::npos) {
                    if (complete) return std::unexpected(MultipartError::MissingFirstBoundary);
                    // Drops the settled part of the preamble but keeps a tail that may hold the
                    // first half of a separator.
                    pos += settled(rest.size());
                    return event(Kind::NeedMore);
                }
                pos += found + separator_.size();
                state_ = State::AfterDelimiter;
                break;
            }
            case State::AfterDelimiter: {
                // "--" closes the form (the epilogue is ignored), else padding and CRLF.
                if (rest.starts_with("--")) {
                    state_ = State::Epilogue;
                    break;
                }
                if (!complete && rest.size() < 2 && std::string_view("--").starts_with(rest))
                    return event(Kind::NeedMore);
                std::size_t padding = 0;
                while (padding < rest.size() && isWhite(rest[padding])) ++padding;
                // Without this limit, endless white space after a boundary would ask for more
                // input forever and make the caller's buffer grow.
                if (padding > limits_.maxHeaderBytes) return std::unexpected(MultipartError::BadDelimiter);
                const std::string_view after = rest.substr(padding);
                // True when what follows the padding is nothing or a lone CR, which may still
                // become a CRLF.
                if (after.size() < kCrlf.size() && kCrlf.starts_with(after)) {
                    if (!complete) return event(Kind::NeedMore);
                    return std::unexpected(after.empty() ? MultipartError::MissingFinalBoundary
                                                         : MultipartError::BadDelimiter);
                }
                // Text glued to the boundary ends up here: with the boundary XY, a content line
                // "--XYZ" is an error and is not handed back as content.
                if (!after.starts_with(kCrlf)) return std::unexpected(MultipartError::BadDelimiter);
                pos += padding + kCrlf.size();
                // Checked when another part is about to begin, so a form with exactly maxParts
                // parts can still be closed by "--".
                if (parts_ == limits_.maxParts) return std::unexpected(MultipartError::TooManyParts);
                state_ = State::Headers;
                break;
            }
            case State::Headers: {
                // A part without headers has no Content-Disposition; the header search would also miss it.
                if (rest.starts_with(kCrlf)) return std::unexpected(MultipartError::BadDisposition);
                if (!complete && rest.size() < kCrlf.size()) return event(Kind::NeedMore);
                // Four bytes more than the limit, so that a block of exactly maxHeaderBytes still
                // fits with its blank line: 4096 gives a window of 4100.
                const std::string_view window = rest.substr(0, limits_.maxHeaderBytes + 4);
                const std::size_t end = window.find("\r\n\r\n");
                if (end == std::string_view::npos) {
                    // A full window without a blank line proves the block too long, whereas a
                    // shorter window may still be completed by later input.
                    if (window.size() == limits_.maxHeaderBytes + 4)
                        return std::unexpected(MultipartError::HeadersTooLong);
                    if (complete) return std::unexpected(MultipartError::MissingFinalBoundary);
                    return event(Kind::NeedMore);
                }
                if (end > limits_.maxHeaderBytes) return std::unexpected(MultipartError::HeadersTooLong);
                FormEvent started;
                // Parsing waits for the whole block. Until then pos stays before it, and the
                // caller passes the same header bytes again.
                if (auto parsed = parseHeaders(window.substr(0, end), started.part); !parsed)
                    return std::unexpected(parsed.error());
                pos += end + 4;
                ++parts_;
                state_ = State::Content;
                started.kind = Kind::PartStart;
                started.consumed = pos;
                return started;
            }
            case State::Content: {
                const std::size_t found = findIn(rest, separator_);
                // All content before the separator has been handed out, or the part was empty, so
                // only now does the part end.
                if (found == 0) {
                    pos += separator_.size();
                    state_ = State::AfterDelimiter;
                    return event(Kind::PartEnd);
                }
                // When a separator lies further on, the content stops before it and the next call
                // finds it at offset 0. With boundary XY, "abc" and its separator give Content
                // with 3 bytes consumed, then PartEnd with 6.
                std::size_t length = found;
                if (found == std::string_view::npos) {
                    if (complete) return std::unexpected(MultipartError::MissingFinalBoundary);
                    length = settled(rest.size());
                    // Nothing is certain to be content yet; asking for more avoids an empty
                    // Content event.
                    if (length == 0) return event(Kind::NeedMore);
                }
                pos += length;
                FormEvent piece = event(Kind::Content);
                piece.content = rest.substr(0, length);
                return piece;
            }
            case State::Epilogue:
                // The state does not change, so further calls swallow whatever they are given and
                // answer End again.
                pos = input.size();
                return event(Kind::End);
        }
    }
}

std::expected<std::vector<FormPart>, MultipartError> parseFormData(std::string_view contentType,
                                                                   std::string_view body,
                                                                   const MultipartLimits& limits) {
    auto reader = FormDataReader::open(contentType, limits);
    if (!reader) return std::unexpected(reader.error());
    std::vector<FormPart> parts;
    std::size_t pos = 0;
    while (true) {
        // Passing true tells the reader that no more will come, so a truncated body turns into an
        // error instead of a request for more.
        auto event = reader->next(body.substr(pos), true);
        if (!event) return std::unexpected(event.error());
        pos += event->consumed;
        switch (event->kind) {
            case FormEvent::Kind::PartStart:
                // The reader reports PartStart before a part's content, so parts.back() below
                // exists. A part with empty content gets no Content event and keeps its empty
                // view.
                parts.push_back(std::move(event->part));
                break;
            case FormEvent::Kind::Content:
                // With the whole body given, a part's content comes in one piece.
                parts.back().content = event->content;
                break;
            case FormEvent::Kind::PartEnd:
                break;
            case FormEvent::Kind::End:
                return parts;
            case FormEvent::Kind::NeedMore:  // never for a complete body
                return std::unexpected(MultipartError::MissingFinalBoundary);
        }
    }
}

// The result points into parts and becomes invalid when the vector is changed or destroyed.
const FormPart* findPart(const std::vector<FormPart>& parts, std::string_view name) {
    const auto found = std::ranges::find(parts, name, &FormPart::name);
    return found == parts.end() ? nullptr : &*found;
}

}  // namespace parlune::service::storage
