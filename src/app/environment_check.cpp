/*
 * Turns the state of the environment and of the save folder into messages ready to show. In the
 * three checks an empty string means there is nothing to report, while ReadOnlySavesNote always
 * builds its text. Variables are read through the EnvLookup passed in, not from the process
 * directly.
 */
#include "app/environment_check.h"

namespace vx {

namespace {

// A variable set to an empty string counts as unset, so DISPLAY="" does not pass for a desktop.
bool Set(const EnvLookup& env, const char* name) {
    const char* v = env(name);
    return v && v[0] != '\0';
}

}  // namespace

std::string DisplayProblem(const EnvLookup& env) {
    if (Set(env, "SDL_VIDEODRIVER") || Set(env, "DISPLAY") || Set(env, "WAYLAND_DISPLAY")) return {};
    return "Cannot start the display: neither DISPLAY nor WAYLAND_DISPLAY is set. Start the game from a "
           "desktop session, or set DISPLAY to the X display to open its windows on.";
}

std::string VideoDriverProblem(const std::string& driver, const EnvLookup& env) {
    // With SDL_VIDEODRIVER unset, "dummy" gives the message and "x11" gives "". The lookups below
    // are tested for null first, since a std::string cannot be made from a null pointer.
    if (Set(env, "SDL_VIDEODRIVER") || (driver != "offscreen" && driver != "dummy")) return {};
    return "Cannot start the display: no desktop could be reached (DISPLAY=\"" +
           std::string(env("DISPLAY") ? env("DISPLAY") : "") + "\", WAYLAND_DISPLAY=\"" +
           std::string(env("WAYLAND_DISPLAY") ? env("WAYLAND_DISPLAY") : "") +
           "\"), and a window there would be invisible. Check that the display is running and that this "
           "user may open windows on it.";
}

std::string SaveFolderProblem(const std::string& saveDir) {
    const char* after =
        " The game goes on without saving key bindings, high scores or replays; set HOME or XDG_DATA_HOME "
        "to a folder you can write to keep them.";
    // Tested first, so CanSaveIn is never asked about an empty path.
    if (saveDir.empty()) return std::string("No home folder to save in: HOME is unset and the account has none.") + after;
    if (!CanSaveIn(saveDir)) return "Cannot save in \"" + saveDir + "\": it cannot be made or written." + after;
    return {};
}

std::string ReadOnlySavesNote(const std::string& saveDir, const std::string& runOnlyDir) {
    return "Cannot save in \"" + saveDir + "\": it is not writable. Your key bindings, high scores and replays "
           "are read from there, but what this run saves goes to \"" + runOnlyDir +
           "\" and is gone when the game ends. Make \"" + saveDir +
           "\" writable, or set XDG_DATA_HOME to a folder you can write, to keep it.";
}

}  // namespace vx
