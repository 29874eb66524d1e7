#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parlune::service::storage {

// A syntactically valid "type/subtype" with optional parameters, nothing that could break a header.
bool isValidMediaType(std::string_view contentType);

// Only media that browsers render without running script may be shown inline: raster images, audio
// and video. SVG, HTML, XML, PDF (its viewer runs script) and everything unknown are downloads.
bool isSafeInline(std::string_view contentType);

// `inline` or `attachment` with an ASCII filename and an RFC 5987 filename* carrying the full UTF-8
// name; control and bidirectional-override characters and quotes never reach the header.
std::string contentDispositionFor(std::string_view fileName, bool asInline);

// Every header a stored object is served with: Content-Type, Content-Disposition, nosniff and a
// sandboxing Content-Security-Policy, so an object opened directly can never run as a page.
std::vector<std::pair<std::string, std::string>> servingHeaders(std::string_view contentType,
                                                                std::string_view fileName);

}  // namespace parlune::service::storage
