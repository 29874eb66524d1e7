#pragma once

#include <QStringView>

namespace parlune::transfer {

// type "/" subtype, each a token, followed by any number of "; name=value" parameters whose value is a
// token or a quoted string. ASCII only: the value goes into a part header as it stands.
bool isValidMediaType(QStringView text);

}  // namespace parlune::transfer
