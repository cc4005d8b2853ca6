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
// the installed `../share/vendrix` beside a `bin`, or `../share/games/vendrix`
// beside a `games` (Debian's layout), else `exeDir` itself (so the missing
// data is reported under the program's own folder).
std::string DataDirBesideExecutable(const std::string& exeDir);

// True when `dataDir`, its links resolved, is an installed `share/vendrix`
// or `share/games/vendrix`.
bool IsInstalledDataDir(const std::string& dataDir);

// The home folder of the account running the program, from the password
// database; "" when it has none.
std::string AccountHome();

// `$XDG_DATA_HOME/vendrix`, or `HOME/.local/share/vendrix` with HOME from
// the environment or, when it is unset, from `accountHome`; "" when none
// gives an absolute path (a relative XDG_DATA_HOME is ignored, as the XDG
// rules ask).
std::string UserSaveDir(const EnvLookup& env, const std::function<std::string()>& accountHome = AccountHome);

// The save folder for a data folder: the data folder itself when the player
// may write there and it is not an installed copy, else UserSaveDir's
// folders in turn. Never an installed data folder or one inside it, whatever
// names lead there and whoever runs the program: "" when there is nowhere else.
std::string ChooseSaveDir(const std::string& dataDir, const EnvLookup& env,
                          const std::function<std::string()>& accountHome = AccountHome);

// Whether `saveDir` is a folder the program can write, or could make: its
// nearest existing ancestor is a writable folder.
bool CanSaveIn(const std::string& saveDir);

// The copy of `name` to read: the save folder's when it exists there (the
// player's own), else the data folder's (the shipped default).
std::string SavedFileToRead(const std::string& dataDir, const std::string& saveDir,
                            const std::string& name);

// Copies the player's files from `from` (a save folder this run cannot
// write) into the empty folder `to`, which takes this run's saves: the
// folder's regular files and those of its sub-folders. Returns the names of
// the folder's own files copied, comma-separated.
std::string CopyPlayerFiles(const std::string& from, const std::string& to);

// Makes the save folder (and its parents) when it is missing, private to the
// user. "" on success, else a message naming the folder and, when given, the
// file that was to be saved there.
std::string MakeSaveDir(const std::string& saveDir, const std::string& file = {});

}  // namespace vx
