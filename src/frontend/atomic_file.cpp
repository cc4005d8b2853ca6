#include "frontend/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

namespace vx {

namespace {

bool WriteAll(int fd, const char* data, size_t len) {
    while (len > 0) {
        ssize_t n = ::write(fd, data, len);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

std::string Failure(const std::string& path, int err) {
    return "Cannot write \"" + path + "\": " + std::strerror(err);
}

constexpr const char* kTemporarySuffix = ".tmp";

std::string FolderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

}  // namespace

std::string BusyFolderMessage(const std::string& path) {
    return "Cannot write \"" + path + "\": another copy of the game kept its folder locked for " +
           std::to_string(FolderLock::kSaveWait.count() / 1000) + " seconds; nothing was saved";
}

FolderLock::FolderLock(const std::string& dir, std::chrono::milliseconds wait) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // A clock, not a count of tries: on a loaded machine each sleep can last
    // many times what was asked. Short sleeps first, as saves are short.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        if (errno == EWOULDBLOCK) {
            if (std::chrono::steady_clock::now() >= deadline) {
                busy_ = true;
                break;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        } else if (errno != EINTR) {
            break;  // no locks here
        }
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

std::string WriteFileAtomically(const std::string& path, const std::string& bytes,
                                const ChunkWriter& writer, const FolderLock* held) {
    std::optional<FolderLock> lock;
    if (!held) held = &lock.emplace(FolderOf(path));
    if (held->Busy()) return BusyFolderMessage(path);
    // One fixed name in the same folder: the final rename stays on one file
    // system, and a temporary file left behind by a crash is simply reused by
    // the next save instead of piling up. O_NOFOLLOW keeps a link planted at
    // that name from redirecting the write.
    std::string tmp = path + kTemporarySuffix;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Failure(path, errno);

    const ChunkWriter& write = writer ? writer : ChunkWriter(WriteAll);
    bool ok = write(fd, bytes.data(), bytes.size());
    int err = ok ? 0 : (errno ? errno : EIO);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return Failure(path, err);
    }
    return {};
}

void RemoveLeftoverTemporaries(const std::string& dir) {
    namespace fs = std::filesystem;
    FolderLock lock(dir, std::chrono::milliseconds(0));
    if (!lock.Held()) return;  // a save of another copy is under way
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == kTemporarySuffix && it->is_regular_file(ec)) fs::remove(p, ec);
    }
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    char buf[4096];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;  // whatever came before the fault is kept
            break;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

}  // namespace vx
