// The platform layer behind the scripts' platform services: file copy, memory check, the
// browser launcher and the window functions without a window.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EnvGuard.h"
#include "TempDir.h"
#include "platform/Platform.h"

namespace {

// Names in the directory, sorted.
std::vector<std::string> entries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

std::string bigData(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
    }
    return data;
}

// Runs in a child process: files may grow to limit bytes only, so the copy's writes fail midway.
// Exits 0 when the copy reported the failure.
void copyWithFileSizeLimit(const std::string& source, const std::string& destination,
                           rlim_t limit) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit size = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    _exit(Platform::copyFile(source.c_str(), destination.c_str()) ? 1 : 0);
}

}  // namespace

TEST(PlatformCopy, ReplacesTheDestinationsContentsAndKeepsItsPermissions) {
    TempDir tmp;
    std::string data = bigData(3 * 4096 + 17);
    writeFile(tmp.path("source"), data);
    writeFile(tmp.path("dest"), std::string(50000, 'o'));
    chmod(tmp.path("dest").c_str(), 0640);
    ASSERT_TRUE(Platform::copyFile(tmp.path("source").c_str(), tmp.path("dest").c_str()));
    EXPECT_EQ(readFile(tmp.path("dest")), data);
    struct stat info;
    ASSERT_EQ(stat(tmp.path("dest").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A new destination, an empty source, a copy onto itself.
    ASSERT_TRUE(Platform::copyFile(tmp.path("source").c_str(), tmp.path("new").c_str()));
    EXPECT_EQ(readFile(tmp.path("new")), data);
    writeFile(tmp.path("empty"), "");
    ASSERT_TRUE(Platform::copyFile(tmp.path("empty").c_str(), tmp.path("new").c_str()));
    EXPECT_EQ(readFile(tmp.path("new")), "");
    ASSERT_TRUE(Platform::copyFile(tmp.path("dest").c_str(), tmp.path("dest").c_str()));
    EXPECT_EQ(readFile(tmp.path("dest")), data);

    // Through a symbolic link the file it points to is written; the link stays.
    ASSERT_EQ(symlink("new", tmp.path("link").c_str()), 0);
    ASSERT_TRUE(Platform::copyFile(tmp.path("source").c_str(), tmp.path("link").c_str()));
    EXPECT_EQ(readFile(tmp.path("new")), data);
    ASSERT_EQ(lstat(tmp.path("link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(entries(tmp), (std::vector<std::string>{"dest", "empty", "link", "new", "source"}));
}

TEST(PlatformCopy, AFailedCopyLeavesTheDestinationUntouched) {
    TempDir tmp;
    writeFile(tmp.path("source"), "source data");
    writeFile(tmp.path("dest"), "keep me");
    mkdir(tmp.path("subdir").c_str(), 0755);
    writeFile(tmp.path("subdir/inside"), "inside");
    mkfifo(tmp.path("fifo").c_str(), 0644);
    struct Case {
        std::string source;
        std::string destination;
    };
    const Case cases[] = {
        {tmp.path("missing"), tmp.path("dest")},
        {tmp.path("subdir"), tmp.path("dest")},    // a directory: reading fails
        {tmp.path("fifo"), tmp.path("dest")},      // refused, never waited on
        {"/dev/zero", tmp.path("dest")},           // refused, never read to its end
        {"/proc/self/mem", tmp.path("dest")},      // opens, but reading fails
        {tmp.path("source"), tmp.path("subdir")},  // onto a directory
        {tmp.path("source"), tmp.path("fifo")},    // onto a file that is not a regular one
        {tmp.path("source"), tmp.path("no/such/dir/dest")},
        {tmp.path("source"), "/proc/version"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Platform::copyFile(c.source.c_str(), c.destination.c_str()))
            << c.source << " -> " << c.destination;
    }
    EXPECT_EQ(readFile(tmp.path("dest")), "keep me");
    EXPECT_EQ(readFile(tmp.path("subdir/inside")), "inside");
    struct stat info;
    ASSERT_EQ(stat(tmp.path("fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entries(tmp), (std::vector<std::string>{"dest", "fifo", "source", "subdir"}));

    if (geteuid() != 0) {  // permissions do not hold back root
        chmod(tmp.path("dest").c_str(), 0444);
        EXPECT_FALSE(Platform::copyFile(tmp.path("source").c_str(), tmp.path("dest").c_str()));
        EXPECT_EQ(readFile(tmp.path("dest")), "keep me");
    }
}

TEST(PlatformCopy, AWriteErrorHalfwayLeavesNeitherAHalfFileNorATemporary) {
    TempDir tmp;
    writeFile(tmp.path("source"), bigData(64 * 1024));
    writeFile(tmp.path("dest"), "keep me");
    EXPECT_EXIT(copyWithFileSizeLimit(tmp.path("source"), tmp.path("dest"), 10000),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(tmp.path("dest")), "keep me");
    EXPECT_EQ(entries(tmp), (std::vector<std::string>{"dest", "source"}));
}

TEST(PlatformMemory, ObtainsSmallRequestsAndRefusesTheLimitAndAbove) {
    EXPECT_TRUE(Platform::checkMemory(0));     // a zero-byte block
    EXPECT_TRUE(Platform::checkMemory(1));     // no whole MiB, a 1024-byte rest
    EXPECT_TRUE(Platform::checkMemory(3073));  // three MiB blocks and a rest
    EXPECT_FALSE(Platform::checkMemory(Platform::kMemoryLimitKb));
    EXPECT_FALSE(Platform::checkMemory(0xFFFFFFFFu));
}

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer needs a large address space of its own
namespace {

// Runs in a child process whose address space may grow by 64 MiB only; exits 0 when a check of
// kilobytes fails and a small one afterwards still succeeds (everything was given back).
void checkMemoryWithLittleAddressSpace(uint32_t kilobytes) {
    unsigned long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                   (rlim_t{64} << 20);
    struct rlimit space = {limit, limit};
    setrlimit(RLIMIT_AS, &space);
    bool big = Platform::checkMemory(kilobytes);
    bool small = Platform::checkMemory(1024);
    _exit(!big && small ? 0 : 1);
}

}  // namespace

TEST(PlatformMemory, MemoryThatCannotBeObtainedIsReportedAndGivenBack) {
#ifdef QMD_TESTS_EMULATED
    GTEST_SKIP() << "qemu's user-mode emulator does not apply address-space limits (RLIMIT_AS)";
#endif
    EXPECT_EXIT(checkMemoryWithLittleAddressSpace(1024 * 1024), ::testing::ExitedWithCode(0), "");
}
#endif

TEST(PlatformBrowser, StartsTheLauncherWithTheTextAsItsOneArgumentAndNoShell) {
    TempDir tmp;
    // A stand-in launcher that records its arguments.
    writeFile(tmp.path("xdg-open"),
              "#!/bin/sh\n"
              "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$QMD_LOG.part\"\n"
              "mv \"$QMD_LOG.part\" \"$QMD_LOG\"\n");
    chmod(tmp.path("xdg-open").c_str(), 0755);
    EnvGuard path("PATH", (tmp.path() + ":/usr/bin:/bin").c_str());
    EnvGuard log("QMD_LOG", tmp.path("log").c_str());
    struct sigaction before;
    sigaction(SIGCHLD, nullptr, &before);

    const std::string text = "http://example.invalid/?a=1&b=2;$(touch pwned) `touch pwned` | x";
    ASSERT_TRUE(Platform::openBrowser(text.c_str()));
    for (int i = 0; i < 1000 && access(tmp.path("log").c_str(), F_OK) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(readFile(tmp.path("log")), "1\n[" + text + "]\n");
    EXPECT_NE(access("pwned", F_OK), 0);
    EXPECT_NE(access(tmp.path("pwned").c_str(), F_OK), 0);

    // Texts that would read as options, and nothing at all, start nothing.
    EXPECT_FALSE(Platform::openBrowser("-h"));
    EXPECT_FALSE(Platform::openBrowser("--help"));
    EXPECT_FALSE(Platform::openBrowser(""));
    EXPECT_FALSE(Platform::openBrowser(nullptr));

    // The launcher is not our child: nothing is left to reap, and SIGCHLD is as it was.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    struct sigaction after;
    sigaction(SIGCHLD, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);

    // Without a launcher on the path.
    path.set(tmp.path("empty").c_str());
    EXPECT_FALSE(Platform::openBrowser("http://example.invalid/"));
}

TEST(PlatformWindow, WithoutAWindowNothingIsFoundAndNothingBreaks) {
    EXPECT_FALSE(Platform::findWindow("any"));
    EXPECT_FALSE(Platform::activateWindow("any"));
    EXPECT_FALSE(Platform::activateWindow(nullptr));
    Platform::setWindowCaption("Quelmarind");
}
