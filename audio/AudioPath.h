#pragma once

#include "platform/AppPaths.h"

// Full path of a sound or music file below the application directory, for SDL_mixer's
// loaders. False (the file cannot be loaded) when the path does not fit its 256-byte buffer,
// when it names anything but a regular file (a directory, a pipe that would block the open)
// or when the file is shorter than minimumSize or longer than maximumSize bytes.
bool makeAudioPath(char (&out)[kPathSize], const char* name, long long minimumSize,
                   long long maximumSize);
