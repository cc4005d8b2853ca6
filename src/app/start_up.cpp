#include "app/start_up.h"

#include <SDL.h>
#include <stdlib.h>

#include <filesystem>

#include "app/environment_check.h"
#include "frontend/atomic_file.h"
#include "platform/game_paths.h"
#include "presentation/data_check.h"
#include "replay/keep.h"

namespace vx {
namespace {

// The data folder: --data, else the executable's own folder or the installed
// share/vendrix beside it; the current folder plays no part.
std::string FindDataDir(const CommandLine& cl) {
    std::error_code ec;
    if (!cl.DataDir.empty()) {
        auto abs = std::filesystem::absolute(cl.DataDir, ec);
        return (ec ? std::filesystem::path(cl.DataDir) : abs).lexically_normal().string();
    }
    std::string exeDir;
    if (char* base = SDL_GetBasePath()) {
        exeDir = base;
        SDL_free(base);
    } else {
        exeDir = std::filesystem::current_path(ec).string();
    }
    return DataDirBesideExecutable(exeDir);
}

// Where the saves go when no folder of the player's can take them: a private
// folder for this run alone, removed at the end.
struct RunOnlySaves {
    std::string path;
    ~RunOnlySaves() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

std::string SaveFolderOrRunOnly(const std::string& wanted, SdlUi& ui) {
    const std::string problem = SaveFolderProblem(wanted);
    if (problem.empty()) return wanted;
    static RunOnlySaves scratch;
    std::string templ = (std::filesystem::temp_directory_path() / "vendrix-unsaved-XXXXXX").string();
    if (!::mkdtemp(templ.data())) {
        ui.ShowMessage(problem);
        // Not even that: a folder that can never be made, so each save reports
        // itself and none lands in the data folder.
        return "/dev/null/vendrix";
    }
    scratch.path = templ;
    // A folder the player cannot write still holds their keys, high scores
    // and replays: the run starts from copies of them.
    std::error_code ec;
    if (!wanted.empty() && std::filesystem::is_directory(wanted, ec)) {
        CopyPlayerFiles(wanted, templ);
        ui.ShowMessage(ReadOnlySavesNote(wanted, templ));
    } else {
        ui.ShowMessage(problem);
    }
    return templ;
}

}  // namespace

int StartUp(const CommandLine& cl, SdlUi& ui, Folders& folders) {
    const EnvLookup env = ProcessEnvironment();
    if (std::string problem = DisplayProblem(env); !problem.empty()) {
        ui.ShowMessage(problem);
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ui.ShowMessage(std::string("Cannot start the display: ") + SDL_GetError());
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::string problem = VideoDriverProblem(driver ? driver : "", env); !problem.empty()) {
        ui.ShowMessage(problem);
        SDL_Quit();
        return 1;
    }
    folders.program = FindDataDir(cl);
    if (std::string problem = CheckDataFolder(folders.program); !problem.empty()) {
        ui.ShowMessage(problem);
        SDL_Quit();
        return 1;
    }
    folders.saves = SaveFolderOrRunOnly(ChooseSaveDir(folders.program, env), ui);
    RemoveLeftoverTemporaries(folders.saves);
    RemoveLeftoverTemporaries(replay::ReplayFolder(folders.saves));
    return -1;
}

}  // namespace vx
