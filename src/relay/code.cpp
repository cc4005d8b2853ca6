/*
 * Packs random bytes into invite codes, reduces typed text to the stored form and splits a code
 * for display, with the kernel as the source of randomness.
 */
#include "relay/code.h"

#include <sys/random.h>

#include <cerrno>

namespace vx::relay {

std::string CodeFromBytes(const std::array<uint8_t, 5>& bits) {
    uint64_t v = 0;
    for (uint8_t b : bits) v = v << 8 | b;
    std::string code(kCodeSymbols, '0');
    // The low five bits fill the last symbol first: bytes 0, 0, 0, 0, 33 give "00000011", as 33 is
    // 1 * 32 + 1.
    for (int i = kCodeSymbols - 1; i >= 0; --i, v >>= 5) code[i] = kCodeAlphabet[v & 31];
    return code;
}

std::optional<std::string> NormalizeCode(std::string_view typed) {
    if (typed.size() > 32) return std::nullopt;
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        if (kCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
        code += c;
    }
    // Counted after dashes and spaces are dropped, so "7k3m-9qxd" passes.
    if (code.size() != kCodeSymbols) return std::nullopt;
    return code;
}

std::string DisplayCode(std::string_view code) {
    if (code.size() != kCodeSymbols) return std::string(code);
    return std::string(code.substr(0, 4)) + "-" + std::string(code.substr(4));
}

bool SecureRandom(void* into, std::size_t size) {
    auto* p = static_cast<unsigned char*>(into);
    while (size > 0) {
        // The call may deliver fewer bytes than asked or be interrupted by a signal, hence the
        // loop.
        const ssize_t n = getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace vx::relay
