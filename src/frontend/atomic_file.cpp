#include "frontend/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

std::string WriteFileAtomically(const std::string& path, const std::string& bytes,
                                const ChunkWriter& writer) {
    // One fixed name in the same folder: the final rename stays on one file
    // system, and a temporary file left behind by a crash is simply reused by
    // the next save instead of piling up. O_NOFOLLOW keeps a link planted at
    // that name from redirecting the write.
    std::string tmp = path + ".tmp";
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
