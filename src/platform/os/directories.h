#pragma once

#include <string>

namespace platform {

// Where the programs find their own files and keep the user's, on this
// platform. Every directory returned ends in "/".

// The running program's own file (from /proc/self/exe); empty when unknown.
std::string RunningExecutable();

// The program directory for an executable: <prefix>/share/quillmark/ for
// <prefix>/bin/<program>, or the build's progdir when the executable lies in
// a build tree (<build>/src/<part>/<program> beside <build>/CMakeCache.txt).
// Never the current directory.
std::string ProgramDirFor(const std::string& executable);

// The user's data directory for the diaries:
// $XDG_DATA_HOME/LarkspireQuillmark/, with ~/.local/share in place of an
// unset or relative $XDG_DATA_HOME.
std::string UserDataDirectory();

// Creates the directory and its missing parents; a directory created here is
// private to its owner (0700). True when it exists afterwards.
bool MakePrivateDirectory(const std::string& dir);

// Readies the folder of the settings store file `iniFile` before a write:
// missing folders are made owner-only, and the store's own folder (named
// "LarkspireQuillmark") is set owner-only when it is ours, since whoever can
// write there can point the storage directory and the drives elsewhere. A
// folder the user chose for the file keeps its permissions.
void PrepareSettingsFolder(const std::string& iniFile);

// Sets the settings store file owner-only (0600) when it is ours.
void MakeSettingsFilePrivate(const std::string& iniFile);

// Where "wlearn.qms" is kept: the program directory when the user may write
// there, else the user's data directory (created owner-only when missing).
std::string LearnedWordsDirectory(const std::string& programDir);

}  // namespace platform
