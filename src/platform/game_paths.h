// Where the game reads its data and where it keeps the player's files.
// The data folder holds what ships (gfx, sound, music, keys.dat); the save
// folder holds what the player makes (keys.cfg, hiscores.dat, hostname.dat,
// replays). A build or a portable copy is both at once; an installed copy
// keeps the player's files in the XDG data folder.
#pragma once

#include <functional>
#include <string>

namespace vx {

// Reads an environment variable; tests pass a table instead of the process
// environment. Returns nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;
EnvLookup ProcessEnvironment();

// The data folder of a program whose executable lives in `exeDir`: that
// folder when it holds the data (a build folder or a portable copy), else
// the installed `../share/vendrix` beside it, else `exeDir` itself (so the
// missing data is reported under the program's own folder).
std::string DataDirBesideExecutable(const std::string& exeDir);

// True when `dataDir` is the installed `share/vendrix` of a prefix.
bool IsInstalledDataDir(const std::string& dataDir);

// `$XDG_DATA_HOME/vendrix`, or `$HOME/.local/share/vendrix`; "" when neither
// gives an absolute path (a relative XDG_DATA_HOME is ignored, as the XDG
// rules ask).
std::string UserSaveDir(const EnvLookup& env);

// The save folder for a data folder: the data folder itself when the player
// may write there and it is not an installed copy, else UserSaveDir (or the
// data folder when there is no home to fall back on).
std::string ChooseSaveDir(const std::string& dataDir, const EnvLookup& env);

// The copy of `name` to read: the save folder's when it exists there (the
// player's own), else the data folder's (the shipped default).
std::string SavedFileToRead(const std::string& dataDir, const std::string& saveDir,
                            const std::string& name);

// Makes the save folder (and its parents) when it is missing, private to the
// user. "" on success, else a message naming the folder and, when given, the
// file that was to be saved there.
std::string MakeSaveDir(const std::string& saveDir, const std::string& file = {});

}  // namespace vx
