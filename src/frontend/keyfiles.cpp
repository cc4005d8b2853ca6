#include "frontend/keyfiles.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <sstream>

#include "core/input_state.h"
#include "core/latches.h"
#include "platform/game_paths.h"

namespace vx {

namespace {

constexpr size_t kKeysCfgSize = 2 * kBindingCount;

std::string ReadKeysCfg(KeyBindings& keys, const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return "Cannot read \"" + path + "\"";
    if (bytes.size() < kKeysCfgSize)
        return "\"" + path + "\" is too short (" + std::to_string(bytes.size()) +
               " of 16 bytes); the default keys are used";
    // Anything after the sixteenth byte is ignored. A code no key or
    // joystick can give would leave its action without a key: a file of
    // random bytes keeps the defaults whole rather than a keyboard that does
    // nothing.
    for (int i = 0; i < kBindingCount; ++i) {
        auto hi = static_cast<uint8_t>(bytes[2 * i]);
        auto lo = static_cast<uint8_t>(bytes[2 * i + 1]);
        const auto code = static_cast<uint16_t>(hi << 8 | lo);
        if (!IsBindableCode(code)) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "%02X %02X", hi, lo);
            return "\"" + path + "\" is damaged: binding " + std::to_string(i + 1) + " (bytes " + shown +
                   ") is no key or joystick input; the default keys are used";
        }
        keys.at(i) = code;
    }
    return {};
}

bool GetLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // The file may have been saved with Windows line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool ParseNumber(const std::string& s, int& n) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, n);
    // The whole line must be the number: "12x" stops before the end, an empty line has no digits,
    // and a value too large for int sets ec.
    return ec == std::errc() && p == end && !s.empty();
}

// Numbers outside 0..255 have no slot in the tables; their names are skipped.
void Store(std::array<std::string, 256>& names, int n, const std::string& name) {
    if (n >= 0 && n < 256) names[n] = name;
}

std::string ReadKeysDat(InputState& in, const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) return "Cannot read \"" + path + "\"";
    std::istringstream file(text);
    std::string line, name;
    bool joypad = false;
    while (GetLine(file, line)) {
        // Only the first such line switches tables; another one where a number is expected is
        // reported as not a number.
        if (!joypad && line == "JOYPAD") {
            joypad = true;
            continue;
        }
        int n = 0;
        if (!ParseNumber(line, n)) return "\"" + path + "\": \"" + line + "\" is not a number";
        // A file ending right after a number stores an empty name, not the one left over from the
        // previous pair.
        if (!GetLine(file, name)) name.clear();
        Store(joypad ? in.PadNames : in.KeyNames, n, name);
    }
    if (!joypad) return "\"" + path + "\" has no \"JOYPAD\" line";
    return {};
}

}  // namespace

std::string ReadKeyFiles(InputState& in, const std::string& programDir, const std::string& saveDir) {
    std::string message;
    const std::string cfg = SavedFileToRead(programDir, saveDir, kKeysCfg);
    // A missing file is no error: the bindings stay as they are and nothing is reported.
    if (::access(cfg.c_str(), F_OK) == 0) {
        KeyBindings keys = in.Keys;
        message = ReadKeysCfg(keys, cfg);
        if (message.empty()) in.Keys = keys;
    }
    // The names are still worth having when "keys.cfg" was damaged.
    std::string datMessage = ReadKeysDat(in, programDir + "/" + kKeysDat);
    if (!datMessage.empty()) message += (message.empty() ? "" : "\n") + datMessage;
    return message;
}

std::string EncodeKeysCfg(const KeyBindings& keys) {
    std::string bytes(kKeysCfgSize, '\0');
    for (int i = 0; i < kBindingCount; ++i) {
        bytes[2 * i] = static_cast<char>(keys.at(i) >> 8);
        bytes[2 * i + 1] = static_cast<char>(keys.at(i) & 0xFF);
    }
    return bytes;
}

std::string WriteKeysCfg(const InputState& in, const std::string& saveDir,
                         const ChunkWriter& writer) {
    const std::string path = saveDir + "/" + kKeysCfg;
    if (std::string msg = MakeSaveDir(saveDir, path); !msg.empty()) return msg;
    return WriteFileAtomically(path, EncodeKeysCfg(in.Keys), writer);
}

}  // namespace vx
