#include "bridge/arguments.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace parlune::bridge {

namespace {

bool isWholeNumberIn(const QJsonValue& value, double low, double high) {
    if (!value.isDouble()) return false;
    const double number = value.toDouble();
    return number >= low && number <= high && std::floor(number) == number;
}

QString typeName(ArgType type) {
    switch (type) {
        case ArgType::String:
            return QStringLiteral("a string");
        case ArgType::Boolean:
            return QStringLiteral("a boolean");
        case ArgType::StringMap:
            return QStringLiteral("an object of strings");
        case ArgType::Bytes:
            return QStringLiteral("an array of bytes (integers 0 to 255)");
        case ArgType::StringList:
            return QStringLiteral("an array of strings");
        case ArgType::Channel:
            return QStringLiteral("a callback channel");
        case ArgType::Object:
            return QStringLiteral("an object");
    }
    return {};
}

bool matches(const QJsonValue& value, ArgType type) {
    switch (type) {
        case ArgType::String:
            return value.isString();
        case ArgType::Boolean:
            return value.isBool();
        case ArgType::Object:
            return value.isObject();
        case ArgType::Channel:
            return isWholeNumberIn(value, 0, 9007199254740991.0);
        case ArgType::StringMap: {
            if (!value.isObject()) return false;
            const QJsonObject object = value.toObject();
            return std::all_of(object.begin(), object.end(),
                               [](const QJsonValueConstRef& v) { return v.isString(); });
        }
        case ArgType::StringList: {
            if (!value.isArray()) return false;
            const QJsonArray array = value.toArray();
            return std::all_of(array.begin(), array.end(),
                               [](const QJsonValueConstRef& v) { return v.isString(); });
        }
        case ArgType::Bytes: {
            if (!value.isArray()) return false;
            const QJsonArray array = value.toArray();
            return std::all_of(array.begin(), array.end(), [](const QJsonValueConstRef& v) {
                return isWholeNumberIn(QJsonValue(v), 0, 255);
            });
        }
    }
    return false;
}

}  // namespace

std::expected<void, QString> checkArguments(const QString& request, const QJsonObject& args,
                                            std::span<const ArgumentRule> rules) {
    for (const ArgumentRule& rule : rules) {
        const auto found = args.constFind(rule.name);
        if (found == args.constEnd() || found->isNull() || found->isUndefined()) {
            return std::unexpected(
                QStringLiteral("invalid arguments for \"%1\": missing \"%2\"").arg(request, rule.name));
        }
        if (!matches(*found, rule.type)) {
            return std::unexpected(QStringLiteral("invalid arguments for \"%1\": \"%2\" must be %3")
                                       .arg(request, rule.name, typeName(rule.type)));
        }
    }
    return {};
}

QByteArray bytesArgument(const QJsonObject& args, const QString& name) {
    const QJsonArray array = args.value(name).toArray();
    QByteArray bytes;
    bytes.resize(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) bytes[i] = static_cast<char>(array.at(i).toInt());
    return bytes;
}

QStringList stringListArgument(const QJsonObject& args, const QString& name) {
    QStringList list;
    for (const auto& value : args.value(name).toArray()) list << value.toString();
    return list;
}

std::vector<std::pair<QString, QString>> stringMapArgument(const QJsonObject& args, const QString& name) {
    std::vector<std::pair<QString, QString>> pairs;
    const QJsonObject object = args.value(name).toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        pairs.emplace_back(it.key(), it.value().toString());
    return pairs;
}

}  // namespace parlune::bridge
