#pragma once

// The opaque `nextCursor` of member directory pages: where the next page starts.

#include <optional>
#include <string>
#include <string_view>

#include "servers/member_repository.h"

namespace parlune::service::servers {

std::string encodeDirectoryCursor(const DirectoryPosition& position);
// Nothing for a text this service did not hand out (or one mangled on the way).
std::optional<DirectoryPosition> decodeDirectoryCursor(std::string_view cursor);

}  // namespace parlune::service::servers
