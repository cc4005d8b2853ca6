#include "presentation/data_check.h"

#include <filesystem>

#include "render/image_codec.h"
#include "render/surface.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// What LoadTitlePictures and LoadOptionsPictures read from gfx/, and the
// fonts' own files.
const char* const kSharedFiles[] = {
    "torveklogo.tga", "titel.tga",    "torveksez.tga",  "00.tga",          "01.tga",        "02.tga",
    "03.tga",         "04.tga",       "congrats.tga",   "001.tga",         "002.tga",       "rocketplace.tga",
    "rocketpart.tga", "rocket1.tga",  "rocket2.tga",    "flame1.bmp",      "flame2.bmp",    "flame3.bmp",
    "mouse.tga",      "optionsback.tga", "hiscores.tga", "optscreen.tga",  "optfont.fnt",   "opttext.fnt",
    "launchtext.fnt",
};

const char* const kWhatToDo =
    " Install the game's data again, or name a folder with the game's files with --data.";

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool HasGraphicsSet(const fs::path& gfx) {
    std::error_code ec;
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
    for (const char* name : kSharedFiles)
        if (!IsFile(gfx / name))
            return "The game data in \"" + dataDir + "\" is incomplete: \"" + (gfx / name).string() +
                   "\" is missing." + kWhatToDo;
    for (const char* name : kSharedFiles)
        if (std::string why = LoadProblem(gfx / name); !why.empty())
            return "The game data in \"" + dataDir + "\" is damaged: " + why + "." + kWhatToDo;
    if (!HasGraphicsSet(gfx))
        return "The game data in \"" + dataDir + "\" is incomplete: \"" + gfx.string() +
               "\" has no graphics set (a folder with a config.txt)." + kWhatToDo;
    return {};
}

}  // namespace vx
