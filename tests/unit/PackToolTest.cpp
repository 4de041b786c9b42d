// qmd-pack as a user runs it: input it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TestApp.h"

// Each subcommand, given the sc directory as input, must exit with status 1, report the read error
// with the path, and create no output file.
TEST(PackTool, RefusesADirectoryAsInput) {
    TestApp app;
    for (const char* command : {"scramble", "translate", "compile", "save-encode", "save-decode"}) {
        TestApp::Result r = app.runCommand(std::string(QMD_PACK_PATH) + " " + command + " " +
                                           app.path("sc") + " " + app.path("out"));
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("cannot read " + app.path("sc") + ": Is a directory"),
                  std::string::npos)
            << command << "\n"
            << r.err;
        // stat failing means no file named out exists.
        struct stat info;
        EXPECT_NE(stat(app.path("out").c_str(), &info), 0) << command << ": wrote output";
    }
}
