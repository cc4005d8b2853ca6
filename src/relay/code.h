// Invite codes: eight symbols of a 32-letter alphabet without the look-alikes
// (no I, L, O or U), 40 bits in all, read aloud and typed by players. What a
// player types is forgiven its case, dashes and spaces, and the letters that
// look like digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::relay {

inline constexpr int kCodeSymbols = 8;
inline constexpr std::string_view kCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Five bytes of randomness, 40 bits, become one code.
std::string CodeFromBytes(const std::array<uint8_t, 5>& bits);
// The code as the relay keeps it ("7K3M9QXD"), or nothing for text that
// cannot be a code.
std::optional<std::string> NormalizeCode(std::string_view typed);
// How a player is shown it: "7K3M-9QXD".
std::string DisplayCode(std::string_view code);

// Bytes from the kernel's cryptographic generator; false when it failed.
bool SecureRandom(void* into, std::size_t size);

}  // namespace vx::relay
