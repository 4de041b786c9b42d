// The save directory of a game: conf/ beside its scripts when the player may write there, else a
// directory of its own in the player's data directory (an installed game).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempAppDir.h"
#include "TempDir.h"
#include "platform/AppPaths.h"

namespace {

std::string dataPath(const char* name) {
    char out[kPathSize];
    return makeDataPath(out, name) ? out : "(does not fit)";
}

TEST(AppPathsTest, GameNameIsTheLastComponentWithPlainBytesOnly) {
    const struct {
        const char* dir;
        const char* name;
    } cases[] = {
        {"/usr/share/games/quelmarind-spot", "quelmarind-spot"},
        {"/home/ann/games/my game/", "my_game"},
        {"relative/v1.2_beta", "v1.2_beta"},
        {"/opt/.hidden", "_hidden"},
        {"/opt/\xc3\xa9t\xc3\xa9", "__t__"},
        {"/opt/a\\b:c", "a_b_c"},
        {"/", "game"},
        {"", "game"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gameName(c.dir), c.name) << c.dir;
    }
}

TEST(AppPathsTest, SaveDirectoryForWritableAndReadOnlyGames) {
    TempAppDir app;
    const std::string name = gameName(app.dir().c_str());
    const std::string tooLong = "/" + std::string(kPathSize, 'x');
    const struct {
        bool writable;
        const char* dataHome;
        const char* home;
        std::string saveDir;  // "" when none can be chosen
        bool isPrivate;
    } cases[] = {
        // A game the player may write keeps conf/ beside its scripts, whatever the environment.
        {true, "/data", "/home/ann", app.path("conf"), false},
        {true, nullptr, nullptr, app.path("conf"), false},
        // An installed game: XDG_DATA_HOME when it is an absolute path, else HOME's default.
        {false, "/data", "/home/ann", "/data/quelmarind/" + name, true},
        {false, "", "/home/ann", "/home/ann/.local/share/quelmarind/" + name, true},
        {false, "relative/data", "/home/ann", "/home/ann/.local/share/quelmarind/" + name, true},
        {false, nullptr, "/home/ann", "/home/ann/.local/share/quelmarind/" + name, true},
        {false, nullptr, nullptr, "", false},
        {false, "", "relative", "", false},
        {false, tooLong.c_str(), "/h", "", false},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.writable ? "writable " : "read-only ") +
                                  (c.dataHome ? c.dataHome : "(unset)") + " " +
                                  (c.home ? c.home : "(unset)");
        EXPECT_EQ(chooseSaveDir(c.writable, c.dataHome, c.home), !c.saveDir.empty()) << label;
        EXPECT_EQ(gSaveDir, c.saveDir) << label;
        EXPECT_EQ(gSaveDirIsPrivate, c.isPrivate) << label;
    }
}

// Every path below conf/ that the engine builds follows the save directory; nothing else does.
TEST(AppPathsTest, ConfPathsLieInTheSaveDirectory) {
    TempAppDir app;
    EXPECT_EQ(dataPath("conf/a.sav"), app.path("conf/a.sav"));  // not chosen yet: the game's
    ASSERT_TRUE(chooseSaveDir(false, "/data", nullptr));
    const std::string save = gSaveDir;
    EXPECT_EQ(dataPath("conf/"), save + "/");
    EXPECT_EQ(dataPath("conf"), save);
    EXPECT_EQ(dataPath("conf/sub/a.sav"), save + "/sub/a.sav");
    EXPECT_EQ(dataPath("config.xml"), app.path("config.xml"));
    EXPECT_EQ(dataPath("img/conf/a.png"), app.path("img/conf/a.png"));
    // The name is that of the directory itself, however gAppDir names it.
    ASSERT_EQ(mkdir(app.path("game").c_str(), 0755), 0);
    ASSERT_TRUE(setAppDir(app.path("game/.").c_str()));
    ASSERT_TRUE(chooseSaveDir(false, "/data", nullptr));
    EXPECT_STREQ(gSaveDir, "/data/quelmarind/game");
    // A new application directory starts without a choice again.
    ASSERT_TRUE(setAppDir(app.path("other").c_str()));
    EXPECT_STREQ(gSaveDir, "");
    EXPECT_EQ(dataPath("conf/a.sav"), app.path("other/conf/a.sav"));
}

// A directory without write permission is read-only for every user, the superuser as well (for
// whom access() ignores the permission bits); this is what the tests run as root rely on.
TEST(AppPathsTest, DirectoryWritableFollowsThePermissionBits) {
    TempDir dir;
    EXPECT_TRUE(directoryWritable(dir.path().c_str()));
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    EXPECT_FALSE(directoryWritable(dir.path().c_str()));
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    EXPECT_FALSE(directoryWritable(dir.path("missing").c_str()));
}

}  // namespace
