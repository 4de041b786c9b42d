// qmd-pack as a user runs it: input it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestApp.h"

// For each command, a directory given as input must fail with status 1 and a read error, and no
// output file may be created.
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
        struct stat info;
        EXPECT_NE(stat(app.path("out").c_str(), &info), 0) << command << ": wrote output";
    }
}

TEST(PackTool, TakesOnlyRegularFilesOfAtMost16MiB) {
    TestApp app;
    ASSERT_EQ(mkfifo(app.path("fifo").c_str(), 0644), 0);
    // A symbolic link to /dev/zero checks that the file the link points to is judged, not the link
    // itself.
    ASSERT_EQ(symlink("/dev/zero", app.path("zero").c_str()), 0);
    app.writeFile("big", "");
    // One byte over 16 MiB; resize_file leaves the file sparse, so the test does not write 16 MiB
    // of data.
    std::filesystem::resize_file(app.path("big"), 16 * 1024 * 1024 + 1);  // sparse
    app.writeFile("most", "");
    // Exactly 16 MiB, the largest size accepted, which is checked after the refusals.
    std::filesystem::resize_file(app.path("most"), 16 * 1024 * 1024);
    const struct {
        std::string in;
        std::string message;
    } cases[] = {
        {app.path("fifo"), app.path("fifo") + " is not a regular file"},
        {"/dev/zero", "/dev/zero is not a regular file"},
        {app.path("zero"), app.path("zero") + " is not a regular file"},
        {app.path("sc"), "cannot read " + app.path("sc") + ": Is a directory"},
        {app.path("big"), app.path("big") + " is larger than 16 MiB"},
    };
    for (const char* command : {"scramble", "translate", "compile", "save-encode", "save-decode"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.in);
            // The guard only turns a tool that waits for ever into a failure.
            TestApp::Result r = app.runCommand("timeout 60 " + std::string(QMD_PACK_PATH) + " " +
                                               command + " '" + c.in + "' " + app.path("out"));
            // Every refusal exits with status 1 and a single stderr line prefixed with qmd-pack:.
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "qmd-pack: " + c.message + "\n");
            struct stat info;
            EXPECT_NE(stat(app.path("out").c_str(), &info), 0) << "wrote output";
        }
    }
    TestApp::Result r = app.runCommand(std::string(QMD_PACK_PATH) + " scramble " +
                                       app.path("most") + " " + app.path("out"));
    EXPECT_EQ(r.status, 0) << r.err;
    // scramble's output of the 16 MiB input is 16 MiB as well, so the limit is inclusive.
    EXPECT_EQ(std::filesystem::file_size(app.path("out")), 16u * 1024 * 1024);
}
