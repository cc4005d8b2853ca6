// Whole-or-nothing file replacement for the game's small binary files
// ("keys.cfg", "hiscores.dat"): a crash, a full disk or a read-only folder
// must never leave a cut or emptied file behind.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vx {

// Writes `len` bytes to an open descriptor; false on failure. Tests swap in
// one that fails half-way.
using ChunkWriter = std::function<bool(int fd, const char* data, size_t len)>;

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`. On failure the old file is untouched, the temporary
// is removed and the returned message names the file; "" on success.
std::string WriteFileAtomically(const std::string& path, const std::string& bytes,
                                const ChunkWriter& writer = {});

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace vx
