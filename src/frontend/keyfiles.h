// The key-binding files in the program folder: "keys.cfg" (the eight
// bindings, 16 bytes, high byte first) and "keys.dat" (display names of the
// scan codes, then after a "JOYPAD" line those of the joystick inputs).
#pragma once

#include <string>

#include "core/state.h"
#include "frontend/atomic_file.h"

namespace vx {

inline constexpr const char* kKeysCfg = "keys.cfg";
inline constexpr const char* kKeysDat = "keys.dat";

// Reads "keys.cfg" when it exists, then "keys.dat". Returns "" or the message
// to report, naming the file. A "keys.cfg" shorter than 16 bytes leaves every
// binding at its default; names read before a fault in "keys.dat" stay.
std::string ReadKeyFiles(InputState& in, const std::string& programDir);

// Replaces "keys.cfg" whole; "" or the message to report (the old file stays).
std::string WriteKeysCfg(const InputState& in, const std::string& programDir,
                         const ChunkWriter& writer = {});

// The 16 bytes of "keys.cfg" for these bindings.
std::string EncodeKeysCfg(const KeyBindings& keys);

}  // namespace vx
