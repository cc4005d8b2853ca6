/*
 * Checks a data folder in stages: the folder itself, its gfx folder, the presence of each shared
 * file, a trial load of each, and last a search for a graphics set. The first stage to fail
 * returns its message, so one problem is reported at a time.
 */
#include "presentation/data_check.h"

#include <filesystem>

#include "presentation/gfx_sets.h"
#include "render/image_codec.h"
#include "render/surface.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Begins with a space because it is appended straight after a finished sentence.
const char* const kWhatToDo =
    " Install the game's data again, or name a folder with the game's files with --data.";

// The error_code overload returns false instead of throwing, so a path that cannot be examined
// counts as absent.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool HasGraphicsSet(const fs::path& gfx) {
    std::error_code ec;
    // A folder that cannot be opened or read further ends the loop as "no set". An error on a
    // single entry skips just that entry, since increment resets ec.
    for (fs::directory_iterator it(gfx, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && IsFile(it->path() / "config.txt")) return true;
    return false;
}

// Why a shared file does not load (a cut or damaged picture, a font whose
// page is), naming it; "" when it does. The screens load these only when
// they are first shown, where a failure leaves a black screen.
std::string LoadProblem(const fs::path& file) {
    std::string why;
    if (file.extension() == ".fnt") {
        PowerFont font;
        if (!font.LoadFont(file.string())) why = font.LoadMessage();
    } else {
        RawImage raw;
        if (const LoadResult r = ReadPictureFile(file.string(), raw); !r) why = r.message;
    }
    if (why.empty()) return {};
    // The loader's message may already start with the path; cutting it keeps "a.fnt: too short"
    // from naming a.fnt twice.
    const std::string named = file.string() + ": ";
    if (why.starts_with(named)) why.erase(0, named.size());
    return "\"" + file.string() + "\" does not load (" + why + ")";
}

}  // namespace

std::string CheckDataFolder(const std::string& dataDir) {
    const fs::path dir(dataDir);
    std::error_code ec;
    const auto st = fs::status(dir, ec);
    if (!fs::exists(st)) return "The data folder \"" + dataDir + "\" does not exist." + kWhatToDo;
    if (!fs::is_directory(st)) return "The data folder \"" + dataDir + "\" is not a folder." + kWhatToDo;
    const fs::path gfx = dir / "gfx";
    if (!fs::is_directory(gfx, ec))
        return "\"" + dataDir + "\" holds no game data: \"" + gfx.string() + "\" is missing." + kWhatToDo;
    const std::vector<std::string> shared = SharedFiles();
    for (const std::string& name : shared)
        if (!IsFile(gfx / name))
            return "The game data in \"" + dataDir + "\" is incomplete: \"" + (gfx / name).string() +
                   "\" is missing." + kWhatToDo;
    // Runs after the whole presence pass, so a missing file is reported ahead of a damaged one
    // wherever they stand in the list.
    for (const std::string& name : shared)
        if (std::string why = LoadProblem(gfx / name); !why.empty())
            return "The game data in \"" + dataDir + "\" is damaged: " + why + "." + kWhatToDo;
    if (!HasGraphicsSet(gfx))
        return "The game data in \"" + dataDir + "\" is incomplete: \"" + gfx.string() +
               "\" has no graphics set (a folder with a config.txt)." + kWhatToDo;
    return {};
}

}  // namespace vx
