#pragma once

// Fuzz input as Qt text. The page hands the host JSON strings, which may carry any UTF-16 sequence
// (lone surrogates included), so targets read the bytes both as UTF-8 and as raw UTF-16.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace parlune::fuzz {

inline std::vector<QString> qtTexts(const std::uint8_t* data, std::size_t size) {
    std::vector<char16_t> units(size / 2);
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    return {QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)),
            QString::fromUtf16(units.data(), qsizetype(units.size()))};
}

}  // namespace parlune::fuzz
