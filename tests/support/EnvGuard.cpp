/*
 * Records the variable's value or its absence at construction, applies the new value through set,
 * and restores the recorded state in the destructor.
 */
#include "EnvGuard.h"

#include <cstdlib>

EnvGuard::EnvGuard(const char* name, const char* value) : mName(name) {
    const char* saved = std::getenv(name);
    mWasSet = saved != nullptr;
    // Copied because later setenv calls may change the storage that getenv returned.
    mSaved = mWasSet ? saved : "";
    set(value);
}

EnvGuard::~EnvGuard() {
    set(mWasSet ? mSaved.c_str() : nullptr);
}

void EnvGuard::set(const char* value) {
    if (value != nullptr) {
        setenv(mName.c_str(), value, 1);
    } else {
        unsetenv(mName.c_str());
    }
}
