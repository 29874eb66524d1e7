#pragma once

#include <QJsonObject>
#include <QString>
#include <expected>
#include <span>
#include <vector>

namespace parlune::bridge {

enum class ArgType {
    String,
    Boolean,
    StringMap,   // an object whose members are all strings
    Bytes,       // an array of integers 0 to 255
    StringList,  // an array of strings
    Channel,     // a callback channel identifier (a non-negative integer)
    Object,      // any object
};

struct ArgumentRule {
    QString name;
    ArgType type;
};

// Checks each declared argument in order; the first missing or mistyped one is the failure.
// Undeclared members are ignored.
std::expected<void, QString> checkArguments(const QString& request, const QJsonObject& args,
                                            std::span<const ArgumentRule> rules);

// Conversions for arguments that checkArguments accepted.
QByteArray bytesArgument(const QJsonObject& args, const QString& name);
QStringList stringListArgument(const QJsonObject& args, const QString& name);
std::vector<std::pair<QString, QString>> stringMapArgument(const QJsonObject& args, const QString& name);

}  // namespace parlune::bridge
