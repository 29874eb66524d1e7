#pragma once

#include <QByteArray>
#include <QString>

namespace parlune::transfer {

// Turns a file name proposed by the page into a safe default for the save dialog: no control characters,
// no path or shell-reserved characters, no leading dots or hyphens, no Windows device names.
QString sanitizeFileName(const QString& proposed);

// A path's bytes read as UTF-8, each invalid sequence (maximal subpart) replaced by U+FFFD.
QString targetPathToString(const QByteArray& pathBytes);

}  // namespace parlune::transfer
