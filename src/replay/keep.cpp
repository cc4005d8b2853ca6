#include "replay/keep.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include "frontend/atomic_file.h"

namespace vx::replay {

namespace fs = std::filesystem;

namespace {

bool AllDigits(const std::string& s, size_t from, size_t n) {
    if (from + n > s.size()) return false;
    for (size_t i = from; i < from + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Newest first: by the time in the name, then by the serial.
bool Newer(const Entry& a, const Entry& b) {
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    return a.serial > b.serial;
}

// The atomic write's temporary of a save that a crash interrupted; an older
// one than this cannot belong to a save still in progress.
constexpr long kStaleTemporarySeconds = 60;

void RemoveStaleTemporaries(const std::string& dir) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (!n.ends_with(std::string(kExtension) + ".tmp")) continue;
        struct stat info {};
        if (lstat(e.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (std::time(nullptr) - info.st_mtime > kStaleTemporarySeconds) fs::remove(e.path(), ec);
    }
}

}  // namespace

std::string FileName(const Replay& r, const std::tm& when, int serial) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    char score[16];
    std::snprintf(score, sizeof score, "%07d", std::max(0, r.end.Score));
    std::string name = std::string(stamp) + "-" + (r.start.BattleActive ? "battle-" : "") +
                       ModeName(r.start.Mode) + "-" + score;
    if (serial > 1) name += "-" + std::to_string(serial);
    return name + kExtension;
}

bool ParseName(const std::string& name, Entry& e) {
    // stamp "YYYYMMDD-HHMMSS", then "-", the mode, "-", the score, maybe "-serial", ".vxr"
    if (!name.ends_with(kExtension) || !AllDigits(name, 0, 8) || name.size() < 16 || name[8] != '-' ||
        !AllDigits(name, 9, 6) || name[15] != '-')
        return false;
    std::string rest = name.substr(16, name.size() - 16 - std::string(kExtension).size());
    std::string mode;
    for (const char* m : {"battle-modea", "battle-modec", "modea", "modeb", "modec"})
        if (rest.starts_with(std::string(m) + "-")) {
            mode = m;
            break;
        }
    if (mode.empty()) return false;
    rest = rest.substr(mode.size() + 1);
    const size_t dash = rest.find('-');
    const std::string score = rest.substr(0, dash);
    if (score.empty() || score.size() > 9 || !AllDigits(score, 0, score.size())) return false;
    int serial = 1;
    if (dash != std::string::npos) {
        const std::string s = rest.substr(dash + 1);
        if (s.empty() || s.size() > 6 || !AllDigits(s, 0, s.size()) || s[0] == '0') return false;
        serial = std::stoi(s);
    }
    e = Entry{name, name.substr(0, 15), serial, mode, std::stoi(score), false};
    return true;
}

std::vector<std::string> KeepRule(std::vector<Entry>& entries, const std::string& spare) {
    std::sort(entries.begin(), entries.end(), Newer);
    std::map<std::string, size_t> best;  // mode -> index
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].best = false;
        auto it = best.find(entries[i].mode);
        // Newest first, so ">=" leaves the oldest of equal scores as the best.
        if (it == best.end() || entries[i].score >= entries[it->second].score) best[entries[i].mode] = i;
    }
    for (const auto& [mode, i] : best) entries[i].best = true;
    std::vector<std::string> drop;
    for (size_t i = kKeepNewest; i < entries.size(); ++i)
        if (!entries[i].best && entries[i].name != spare) drop.push_back(entries[i].name);
    return drop;
}

std::string Label(const Entry& e) {
    const std::string& t = e.stamp;  // YYYYMMDD-HHMMSS
    std::string mode = e.mode.starts_with("battle-") ? "battle " : "mode ";
    mode += static_cast<char>(std::toupper(static_cast<unsigned char>(e.mode.back())));
    return t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + " " + t.substr(9, 2) + ":" +
           t.substr(11, 2) + ":" + t.substr(13, 2) + "  " + mode + "  " + std::to_string(e.score);
}

std::vector<Entry> ListReplays(const std::string& dir) {
    std::vector<Entry> entries;
    std::error_code ec;
    for (const fs::directory_entry& d : fs::directory_iterator(dir, ec)) {
        Entry e;
        if (d.is_regular_file(ec) && ParseName(d.path().filename().string(), e)) entries.push_back(e);
    }
    KeepRule(entries);
    return entries;
}

namespace {

// Reads up to `want` bytes; fewer only at the end of the file. -1 on an error.
ssize_t ReadUpTo(int fd, char* into, size_t want) {
    size_t got = 0;
    while (got < want) {
        const ssize_t n = read(fd, into + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// The file's bytes, read only once it is known to be a regular file that
// starts as a replay of ours and is no larger than a replay can be: a
// device, a pipe or a huge file is refused before anything is held.
bool ReadReplayBytes(const std::string& path, std::string& bytes, std::string& error) {
    // Non-blocking, so that opening a FIFO without a writer cannot hang.
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) close(fd);
        }
    } file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    const int fd = file.fd;
    if (fd < 0) {
        error = "it cannot be read";
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        error = "it cannot be read";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        return false;
    }
    char head[kHeaderBytes];
    const ssize_t n = ReadUpTo(fd, head, sizeof head);
    if (n < 0) {
        error = "it cannot be read";
        return false;
    }
    if (error = HeaderError(std::string_view(head, static_cast<size_t>(n))); !error.empty()) return false;
    const auto tooLarge = [&] {
        error = "the replay is larger than any replay can be (" + std::to_string(info.st_size) + " bytes)";
        return false;
    };
    if (static_cast<uint64_t>(info.st_size) > kMaxFileBytes) return tooLarge();
    // The size can change while reading; the bound holds whatever it does.
    bytes.assign(head, static_cast<size_t>(n));
    bytes.reserve(static_cast<size_t>(info.st_size) + 1);
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t more = ReadUpTo(fd, chunk.data(), chunk.size());
        if (more < 0) {
            error = "it cannot be read";
            return false;
        }
        bytes.append(chunk.data(), static_cast<size_t>(more));
        if (bytes.size() > kMaxFileBytes) return tooLarge();
        if (static_cast<size_t>(more) < chunk.size()) return true;
    }
}

}  // namespace

bool ReadReplayFile(const std::string& path, Replay& r, std::string& error) {
    std::string bytes;
    return ReadReplayBytes(path, bytes, error) && Decode(bytes, r, error);
}

std::string ReplayFolder(const std::string& saveDir) { return saveDir + "/replays"; }

std::string SaveReplay(const std::string& dir, const Replay& r, const std::tm& when, std::string* written) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "Cannot make the folder \"" + dir + "\": " + ec.message();
    std::string path;
    for (int serial = 1;; ++serial) {
        path = dir + "/" + FileName(r, when, serial);
        if (!fs::exists(path, ec)) break;
    }
    const std::string error = WriteFileAtomically(path, Encode(r));
    if (!error.empty()) return error;
    if (written) *written = path;

    std::vector<Entry> entries = ListReplays(dir);
    // The game just written stays even when its name is older than a hundred
    // others (the clock was set back, the time zone changed).
    for (const std::string& name : KeepRule(entries, fs::path(path).filename().string()))
        fs::remove(dir + "/" + name, ec);
    RemoveStaleTemporaries(dir);
    return {};
}

}  // namespace vx::replay
