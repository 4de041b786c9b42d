#pragma once

#include <string>

#include "TempDir.h"

// A throw-away application directory for running the real program in tests.
class TestApp {
  public:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    const std::string& dir() const { return mDir.path(); }
    std::string path(const std::string& relative) const { return mDir.path(relative); }

    // Writes sc/<name> scrambled with the build's key.
    void writeScript(const std::string& name, const std::string& source) const;
    void writeFile(const std::string& relative, const std::string& data) const;
    std::string readFile(const std::string& relative) const;

    // Runs quelmarind with the options (a shell word list) followed by this directory.
    // The options come first; "--headless --virtual-clock" are always added.
    Result run(const std::string& options = "") const;
    // Runs any command line with output captured.
    Result runCommand(const std::string& command) const;

  private:
    TempDir mDir;
};
