/*
 * When the condition is false, writes the optional description to standard error and then aborts.
 */
#include "Check.h"

#include <cstdio>
#include <cstdlib>

void check(bool condition, const char* what) {
    if (!condition) {
        if (what != nullptr) {
            std::fprintf(stderr, "check failed: %s\n", what);
        }
        std::abort();
    }
}
