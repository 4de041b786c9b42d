/*
 * Resolves a sound file's data path and accepts it only when it exists as a regular file within
 * inclusive size bounds.
 */
#include "audio/AudioPath.h"

#include <sys/stat.h>

bool makeAudioPath(char (&out)[kPathSize], const char* name, long long minimumSize,
                   long long maximumSize) {
    if (!makeDataPath(out, name)) {
        return false;
    }
    struct stat info;
    return stat(out, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= minimumSize &&
           info.st_size <= maximumSize;
}
