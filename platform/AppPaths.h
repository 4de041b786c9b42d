#pragma once

#include <cstddef>
#include <string>

// The application directory and the two path builders on top of it. Built paths go into
// 256-byte buffers; a path that does not fit is refused (the buffer is left empty and the
// builder returns false), so callers fail as they would for a missing file.
constexpr std::size_t kPathSize = 256;

extern char gAppDir[kPathSize];

// Sets gAppDir, and empties gSaveDir until chooseSaveDir runs for it (conf/ meanwhile lies in
// gAppDir); false (and both unchanged) when the directory does not fit.
bool setAppDir(const char* dir);
// gAppDir "/sc/" name
bool makeScriptPath(char (&out)[kPathSize], const char* name);
// gAppDir "/" name; a name in conf/ ("conf" or "conf/...") lies in gSaveDir instead.
bool makeDataPath(char (&out)[kPathSize], const char* name);

// The game's save directory, conf/, without a trailing slash. It is gAppDir "/conf" for a game
// whose directory the player may write (a game being written, or one unpacked anywhere), and
// for an installed game, whose directory is read-only, a directory of its own in the player's
// data directory: $XDG_DATA_HOME/quelmarind/NAME (XDG_DATA_HOME defaults to
// $HOME/.local/share), NAME being gameName of gAppDir with its links and "." and ".." resolved.
// Empty until chooseSaveDir runs.
extern char gSaveDir[kPathSize];
// True when gSaveDir lies in the player's data directory: it and its missing parents are made
// private (mode 0700) by the first save.
extern bool gSaveDirIsPrivate;

// The game's name for its save directory: the last component of dir, with every byte other than
// ASCII letters, digits, '-', '_' and '.' turned into '_' and a leading '.' too ("game" for an
// empty name, such as that of "/").
std::string gameName(const char* dir);
// Whether the player may write into dir: the directory exists and access(W_OK) allows it, and
// for the superuser, whom access() does not hold to the permission bits, one of its write bits
// is set as well (a directory made read-only by chmod counts as read-only for every user).
bool directoryWritable(const char* dir);
// Sets gSaveDir (and gSaveDirIsPrivate) for gAppDir: gAppDir "/conf" when appDirWritable, else
// the directory in the player's data directory, from dataHome ($XDG_DATA_HOME; ignored when
// null, empty or relative, as the XDG rules say) or else home ($HOME). False, with gSaveDir
// empty (conf/ then stays in gAppDir, where saves fail), when the path does not fit or neither
// variable gives an absolute directory.
bool chooseSaveDir(bool appDirWritable, const char* dataHome, const char* home);
// chooseSaveDir for gAppDir as it is on this machine, from the environment.
bool chooseSaveDir();
// A path as messages show it: relative to gAppDir when it lies below it (path starts with
// gAppDir and a separator), else path itself. Points into path.
const char* shownPath(const char* path);
