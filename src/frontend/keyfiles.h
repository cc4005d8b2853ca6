// The key-binding files: "keys.cfg" (the eight bindings, 16 bytes, high
// byte first; the player's copy in the save folder wins over a shipped one in
// the data folder) and "keys.dat" (display names of the scan codes, then
// after a "JOYPAD" line those of the joystick inputs; data folder only).
#pragma once

#include <string>

#include "core/frame_state.h"
#include "core/state_fwd.h"
#include "frontend/atomic_file.h"

namespace vx {

inline constexpr const char* kKeysCfg = "keys.cfg";
inline constexpr const char* kKeysDat = "keys.dat";

// Where the player's files go: the save folder, or the program folder while
// none is set (states made by hand in tests and tools).
inline const std::string& SaveFolder(const FrameState& fr) {
    return fr.SaveDir.empty() ? fr.ProgramDir : fr.SaveDir;
}

// Reads "keys.cfg" when it exists (from `saveDir`, else from `programDir`;
// an empty `saveDir` means the program folder), then "keys.dat". Returns ""
// or the message to report, naming the file. A "keys.cfg" shorter than 16
// bytes leaves every binding at its default; names read before a fault in
// "keys.dat" stay.
std::string ReadKeyFiles(InputState& in, const std::string& programDir, const std::string& saveDir = {});

// Replaces "keys.cfg" in `saveDir` whole, making the folder on the first
// save; "" or the message to report (the old file stays).
std::string WriteKeysCfg(const InputState& in, const std::string& saveDir,
                         const ChunkWriter& writer = {});

// The 16 bytes of "keys.cfg" for these bindings.
std::string EncodeKeysCfg(const KeyBindings& keys);

}  // namespace vx
