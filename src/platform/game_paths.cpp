/*
 * Decides which folder the game reads its data from and which takes the player's files. The data
 * folder is found from the executable's folder; ChooseSaveDir then weighs it against the user
 * folders built from the environment. CanSaveIn and MakeSaveDir test and create the chosen folder,
 * and SavedFileToRead picks between the two copies of a file. Failures come back as empty strings,
 * false or a message, and paths are compared with their links resolved.
 */
#include "platform/game_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

namespace vx {

namespace fs = std::filesystem;

namespace {

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string Clean(const fs::path& p) {
    // Works on the text alone: "/opt/bin/../share/vendrix/" becomes "/opt/share/vendrix". The loop
    // below drops trailing slashes but keeps the root "/".
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The path with every link resolved as far as it exists: a name tells
// nothing about where a write lands (a --data link, an XDG_DATA_HOME that
// names the installed data).
fs::path Real(const std::string& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? fs::path(p).lexically_normal() : r;
}

bool SameOrInside(const fs::path& p, const fs::path& dir) {
    // Compares whole components, so "/a/vendrix2" is not inside "/a/vendrix". A dir ending in a
    // slash has an empty last component, which the second test allows for.
    auto [d, q] = std::mismatch(dir.begin(), dir.end(), p.begin(), p.end());
    return d == dir.end() || (std::next(d) == dir.end() && d->empty());
}

// XDG_DATA_HOME's folder, then the home folder's.
std::vector<std::string> UserSaveDirs(const EnvLookup& env, const std::function<std::string()>& accountHome) {
    std::vector<std::string> dirs;
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') dirs.push_back(Clean(fs::path(xdg) / "vendrix"));
    const char* home = env("HOME");
    // Only an unset HOME falls back to the account; one set to an empty string yields no home
    // folder.
    const std::string h = home ? std::string(home) : accountHome();
    if (!h.empty() && h[0] == '/') dirs.push_back(Clean(fs::path(h) / ".local" / "share" / "vendrix"));
    return dirs;
}

}  // namespace

EnvLookup ProcessEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string DataDirBesideExecutable(const std::string& exeDir) {
    const fs::path exe(exeDir);
    if (IsDir(exe / "gfx")) return Clean(exe);
    for (const fs::path& installed : {exe / ".." / "share" / "vendrix", exe / ".." / "share" / "games" / "vendrix"})
        if (IsDir(installed / "gfx")) return Clean(installed);
    return Clean(exe);
}

bool IsInstalledDataDir(const std::string& dataDir) {
    const std::string d = Clean(Real(dataDir));
    // The leading slash makes the folder name match whole: "/x/myshare/vendrix" does not count as
    // installed.
    return d.ends_with("/share/vendrix") || d.ends_with("/share/games/vendrix");
}

std::string AccountHome() {
    // getpwuid_r with a buffer that grows: an account from a directory
    // service may not fit the first guess.
    std::string buf(1024, '\0');
    // The buffer grows fourfold on each ERANGE, from 1024 bytes to 1048576 on the sixth and last
    // try.
    for (int tries = 0; tries < 6; ++tries) {
        struct passwd pw {};
        struct passwd* found = nullptr;
        const int rc = ::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found);
        if (rc == ERANGE) {
            buf.resize(buf.size() * 4);
            continue;
        }
        // The result is copied because pw_dir points into buf, which ends with this function.
        return rc == 0 && found && found->pw_dir ? std::string(found->pw_dir) : std::string();
    }
    return {};
}

std::string UserSaveDir(const EnvLookup& env, const std::function<std::string()>& accountHome) {
    const std::vector<std::string> dirs = UserSaveDirs(env, accountHome);
    return dirs.empty() ? std::string() : dirs.front();
}

std::string ChooseSaveDir(const std::string& dataDir, const EnvLookup& env,
                          const std::function<std::string()>& accountHome) {
    const bool installed = IsInstalledDataDir(dataDir);
    // An installed copy is passed over even when it is writable, as it is for root.
    if (!installed && ::access(dataDir.c_str(), W_OK) == 0) return dataDir;
    const fs::path data = Real(dataDir);
    // For an installed copy, XDG_DATA_HOME=/usr/share would lead back to /usr/share/vendrix; that
    // candidate is skipped and the home folder's is tried next.
    for (const std::string& user : UserSaveDirs(env, accountHome))
        if (!installed || !SameOrInside(Real(user), data)) return user;
    return installed ? std::string() : dataDir;
}

bool CanSaveIn(const std::string& saveDir) {
    if (saveDir.empty()) return false;
    fs::path p = fs::path(saveDir).lexically_normal();
    for (;;) {
        std::error_code ec;
        // The nearest existing ancestor decides. If only /home/u exists of
        // /home/u/.local/share/vendrix, that folder is tested; making an entry in it takes both
        // write and search permission.
        if (fs::exists(p, ec)) return IsDir(p) && ::access(p.c_str(), W_OK | X_OK) == 0;
        if (!p.has_parent_path() || p.parent_path() == p) return false;
        p = p.parent_path();
    }
}

std::string SavedFileToRead(const std::string& dataDir, const std::string& saveDir,
                            const std::string& name) {
    const std::string own = saveDir + "/" + name;
    // Without the empty check, an empty saveDir would look for the file in the root folder.
    if (!saveDir.empty() && ::access(own.c_str(), F_OK) == 0) return own;
    return dataDir + "/" + name;
}

std::string CopyPlayerFiles(const std::string& from, const std::string& to) {
    std::string copied;
    std::error_code ec;
    // The folder's own files and those one folder down (the replays).
    const auto copyFiles = [&](const fs::path& src, const fs::path& dst) {
        for (fs::directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            // is_regular_file follows links, so links need a test of their own to be left out.
            if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
            // copy_file without options refuses an existing target, so nothing in the new folder
            // is overwritten. Only files from the top folder enter the returned list.
            if (fs::copy_file(it->path(), dst / it->path().filename(), fileEc) && src == fs::path(from))
                copied += (copied.empty() ? "" : ", ") + it->path().filename().string();
        }
        ec.clear();
    };
    copyFiles(from, to);
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dirEc;
        if (!it->is_directory(dirEc) || it->is_symlink(dirEc)) continue;
        const fs::path dst = fs::path(to) / it->path().filename();
        // A sub-folder that already exists in the target makes mkdir fail, and its files are then
        // not copied.
        if (::mkdir(dst.c_str(), 0700) == 0) copyFiles(it->path(), dst);
    }
    return copied;
}

std::string MakeSaveDir(const std::string& saveDir, const std::string& file) {
    if (IsDir(saveDir)) return {};
    const std::string what = (file.empty() ? "" : "Cannot write \"" + file + "\": ") + "cannot make the folder \"" + saveDir + "\"";
    // Parents too (~/.local/share may not exist yet on a fresh account).
    fs::path built;
    for (const auto& part : fs::path(saveDir)) {
        built /= part;
        if (part.empty() || IsDir(built)) continue;
        // EEXIST is let through because the folder may have appeared since the IsDir test; the
        // final check catches a plain file of that name.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return what + ": " + std::strerror(errno);
    }
    return IsDir(saveDir) ? std::string() : what;
}

}  // namespace vx
