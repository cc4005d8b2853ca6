#include "frontend/typed_char.h"

#include "core/input_state.h"

namespace vx {

namespace {

// 0 means the key types nothing.
char CharFor(int vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk);
    if (shift) {
        switch (vk) {
        case '1': return '!';
        case '8': return '(';
        case '9': return ')';
        case 188: return ';';
        case 190: return ':';
        case 187: return '*';
        case 219: return '?';
        default: break;
        }
    }
    if (vk >= 48 && vk <= 58) return static_cast<char>(vk);
    switch (vk) {
    case 188: return ',';
    case 190: return '.';
    case 189:
    case 109: return '-';
    case 106: return '*';
    case 107:
    case 187: return '+';
    case 32: return ' ';
    // Backspace and return reach the name entry as characters of their own.
    case 8:
    case 13: return static_cast<char>(vk);
    // The three umlaut keys of a German keyboard keep their codes; the chat
    // spells them out.
    case 222:
    case 192:
    case 186: return static_cast<char>(vk);
    default: return 0;
    }
}

}  // namespace

void FormKeyDown(InputState& in, int virtualKey, bool shift) {
    if (char c = CharFor(virtualKey, shift)) in.TypedChar = std::string(1, c);
}

}  // namespace vx
