#pragma once

#include <string>

// An environment variable set (or, with nullptr, unset) while the object lives; its value
// before, or its absence, comes back when the object goes.
class EnvGuard {
  public:
    EnvGuard(const char* name, const char* value);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    // Sets (or unsets) the variable again; the value before the guard still comes back.
    void set(const char* value);

  private:
    std::string mName;
    std::string mSaved;
    bool mWasSet;
};
