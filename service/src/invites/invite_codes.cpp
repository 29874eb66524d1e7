/*
 * Makes invite codes with libsodium and checks the shape of incoming ones. The two must agree: a
 * generated character that the check rejects would make its invite unreachable.
 */
#include "invites/invite_codes.h"

#include <sodium.h>

#include <algorithm>

#include "auth/sodium_init.h"

namespace parlune::service::invites {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kMaxCodeLength = 64;

}  // namespace

std::optional<std::string> generateInviteCode() {
    // libsodium has to be initialised before its random functions are used; when that fails, no
    // code is made.
    if (!auth::ensureSodium()) return std::nullopt;
    std::string code(kGeneratedCodeLength, ' ');
    // randombytes_uniform has no modulo bias, so every letter is equally likely.
    for (auto& c : code) c = kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
    return code;
}

bool isWellFormedCode(std::string_view text) {
    if (text.empty() || text.size() > kMaxCodeLength) return false;
    return std::ranges::all_of(text, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

}  // namespace parlune::service::invites
