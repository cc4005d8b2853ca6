#include "platform/game_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vx {

namespace fs = std::filesystem;

namespace {

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string Clean(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

EnvLookup ProcessEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string DataDirBesideExecutable(const std::string& exeDir) {
    const fs::path exe(exeDir);
    if (IsDir(exe / "gfx")) return Clean(exe);
    const fs::path installed = exe / ".." / "share" / "vendrix";
    if (IsDir(installed / "gfx")) return Clean(installed);
    return Clean(exe);
}

bool IsInstalledDataDir(const std::string& dataDir) {
    return Clean(fs::path(dataDir)).ends_with("/share/vendrix");
}

std::string UserSaveDir(const EnvLookup& env) {
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return Clean(fs::path(xdg) / "vendrix");
    const char* home = env("HOME");
    if (home && home[0] == '/') return Clean(fs::path(home) / ".local" / "share" / "vendrix");
    return {};
}

std::string ChooseSaveDir(const std::string& dataDir, const EnvLookup& env) {
    if (!IsInstalledDataDir(dataDir) && ::access(dataDir.c_str(), W_OK) == 0) return dataDir;
    std::string user = UserSaveDir(env);
    return user.empty() ? dataDir : user;
}

std::string SavedFileToRead(const std::string& dataDir, const std::string& saveDir,
                            const std::string& name) {
    const std::string own = saveDir + "/" + name;
    if (!saveDir.empty() && ::access(own.c_str(), F_OK) == 0) return own;
    return dataDir + "/" + name;
}

std::string MakeSaveDir(const std::string& saveDir, const std::string& file) {
    if (IsDir(saveDir)) return {};
    const std::string what = (file.empty() ? "" : "Cannot write \"" + file + "\": ") + "cannot make the folder \"" + saveDir + "\"";
    // Parents too (~/.local/share may not exist yet on a fresh account).
    fs::path built;
    for (const auto& part : fs::path(saveDir)) {
        built /= part;
        if (part.empty() || IsDir(built)) continue;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return what + ": " + std::strerror(errno);
    }
    return IsDir(saveDir) ? std::string() : what;
}

}  // namespace vx
