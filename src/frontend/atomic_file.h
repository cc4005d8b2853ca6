// Whole-or-nothing file replacement for the game's small binary files
// ("keys.cfg", "hiscores.dat", the replays): a crash, a full disk or a
// read-only folder must never leave a cut or emptied file behind, and two
// copies of the game sharing a save folder must not write over each other.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace vx {

// Writes `len` bytes to an open descriptor; false on failure. Tests swap in
// one that fails half-way.
using ChunkWriter = std::function<bool(int fd, const char* data, size_t len)>;

// An exclusive lock on a folder for as long as it lives: the saves of every
// copy of the game into that folder take turns. The folder itself is locked,
// so no lock file is left behind. A folder whose file system has no locks
// (or that cannot be opened) is written unlocked rather than not at all; a
// folder another copy keeps locked for the whole wait is Busy(), and is not
// written: a save made then could undo the other copy's.
class FolderLock {
public:
    // Far longer than any save, even one whose flush to a loaded disk takes
    // seconds: only a copy that is stopped or hung holds the lock that long.
    static constexpr std::chrono::milliseconds kSaveWait{15000};

    // `wait`: how long to wait for another copy's lock to go; 0 tries once.
    explicit FolderLock(const std::string& dir, std::chrono::milliseconds wait = kSaveWait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    bool Busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

// What a save that found its folder Busy() reports, naming the file.
std::string BusyFolderMessage(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, holding the folder's lock unless the caller says it
// holds it already (`held`); nothing is written while the folder is Busy(). On failure the old file is untouched, the
// temporary is removed and the returned message names the file; "" on success.
std::string WriteFileAtomically(const std::string& path, const std::string& bytes,
                                const ChunkWriter& writer = {}, const FolderLock* held = nullptr);

// Removes the temporaries a copy killed in the middle of a save left in
// `dir`, under the folder's lock so that a save in progress keeps its own.
void RemoveLeftoverTemporaries(const std::string& dir);

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace vx
