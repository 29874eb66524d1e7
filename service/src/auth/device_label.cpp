#include "auth/device_label.h"

#include <array>
#include <utility>

namespace parlune::service::auth {
namespace {

using Marker = std::pair<std::string_view, std::string_view>;  // text in the agent, name to show

// First match wins: agents name the engines they imitate too (every Chrome says "Safari", Edge says
// "Chrome", Android says "Linux", iOS says "Mac OS X").
constexpr std::array<Marker, 7> kApplications{{
    {"QtWebEngine", "Parlune desktop"},
    {"Parlune", "Parlune desktop"},
    {"Edg/", "Edge"},
    {"OPR/", "Opera"},
    {"Firefox/", "Firefox"},
    {"Chrome/", "Chrome"},
    {"Safari/", "Safari"},
}};

constexpr std::array<Marker, 8> kSystems{{
    {"Android", "Android"},
    {"iPhone", "iOS"},
    {"iPad", "iOS"},
    {"CrOS", "ChromeOS"},
    {"Windows", "Windows"},
    {"Macintosh", "macOS"},
    {"Mac OS X", "macOS"},
    {"Linux", "Linux"},
}};

template <std::size_t N>
std::string_view firstMatch(std::string_view userAgent, const std::array<Marker, N>& markers) {
    for (const auto& [text, name] : markers) {
        if (userAgent.find(text) != std::string_view::npos) return name;
    }
    return {};
}

}  // namespace

std::optional<std::string> deviceLabelFromUserAgent(std::string_view userAgent) {
    const auto application = firstMatch(userAgent, kApplications);
    const auto system = firstMatch(userAgent, kSystems);
    if (application.empty() && system.empty()) return std::nullopt;
    if (system.empty()) return std::string(application);
    if (application.empty()) return std::string(system);
    return std::string(application) + " on " + std::string(system);
}

}  // namespace parlune::service::auth
