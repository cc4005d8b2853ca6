// Whole-or-nothing file replacement for the game's small binary files
// ("keys.cfg", "hiscores.dat", the replays): a crash, a full disk or a
// read-only folder must never leave a cut or emptied file behind, and two
// copies of the game sharing a save folder must not write over each other.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vx {

// Writes `len` bytes to an open descriptor; false on failure. Tests swap in
// one that fails half-way.
using ChunkWriter = std::function<bool(int fd, const char* data, size_t len)>;

// An exclusive lock on a folder for as long as it lives: the saves of every
// copy of the game into that folder take turns. The folder itself is locked,
// so no lock file is left behind. A folder that cannot be locked (one that
// does not exist, a file system without locks, a copy that holds the lock for
// seconds) is written unlocked rather than not at all.
class FolderLock {
public:
    // `wait`: whether to wait (a little) for another copy's lock to go.
    explicit FolderLock(const std::string& dir, bool wait = true);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, holding the folder's lock unless the caller says it
// holds it already (`held`). On failure the old file is untouched, the
// temporary is removed and the returned message names the file; "" on success.
std::string WriteFileAtomically(const std::string& path, const std::string& bytes,
                                const ChunkWriter& writer = {}, const FolderLock* held = nullptr);

// Removes the temporaries a copy killed in the middle of a save left in
// `dir`, under the folder's lock so that a save in progress keeps its own.
void RemoveLeftoverTemporaries(const std::string& dir);

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace vx
