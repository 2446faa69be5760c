// The master switch keeps the mirror file's last reading until the file
// changes on disk. These tests change the file the way another process
// would (rewritten in place, replaced by a rename, removed, created, its
// folder removed) and check that the next read sees it, in each way the
// store can notice a change: the watch on the themes folder, and without it
// the file's identity from stat(), both while the file is young (read at
// every call) and with the settle time off (the kept reading is trusted as
// long as stat() shows the same file). Whatever the way, the reading holds
// for the rest of a turn of the main loop, so each outside change is
// followed by a turn before it is looked for.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NSPathUtilities.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr const char* kKey = "com.vantrell.plugin.enabled";

NSUserDefaults* ud() { return NSUserDefaults::standardUserDefaults(); }

enum class Write { InPlace, Replace, Remove };

struct Step {
    Write how;
    const char* text;  // ignored for Remove
    int key;           // -1: no key
    bool expected;
};

void PrintTo(const Step& s, std::ostream* os) {
    static const char* kHow[] = {"in place", "replace", "remove"};
    *os << kHow[int(s.how)] << " '" << (s.text ? s.text : "") << "' key " << s.key;
}

/// A fresh container with a themes folder and the mirror file's settle time
/// set; the mirror file changed the way another writer would.
struct WatchMode {
    const char* name;
    bool notify;
    double settleSeconds;
};

const WatchMode kWatched{"Watched", true, 1.0};
const WatchMode kStatYoung{"StatYoungFilesReadAgain", false, 1.0};
const WatchMode kStatTrusted{"StatKeptUntilItChanges", false, 0.0};

std::string modeName(const ::testing::TestParamInfo<WatchMode>& info) { return info.param.name; }
void PrintTo(const WatchMode& mode, std::ostream* os) { *os << mode.name; }

class MirrorFile {
protected:
    void setUp(const WatchMode& mode) {
        m_container = std::make_unique<FreshContainer>("ls-settings-mirror");
        LSSettings::setMirrorWatchForTesting(mode.notify, mode.settleSeconds);
        ASSERT_TRUE(LSEnsureDirectory(LSThemesPath()));
    }
    void tearDown() {
        LSSettings::setMirrorWatchForTesting(true);
        LSSettings::resetSharedForTesting();
    }

    static LSSettings* settings() { return LSSettings::shared(); }
    static std::string mirror() { return LSPluginEnabledBackupPath()->str(); }

    static void apply(const Step& s) {
        const std::string path = mirror();
        switch (s.how) {
        case Write::InPlace: std::ofstream(path, std::ios::binary | std::ios::trunc) << s.text; break;
        case Write::Replace: {
            const std::string fresh = path + ".new";
            std::ofstream(fresh, std::ios::binary) << s.text;
            ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0);
            break;
        }
        case Write::Remove: std::filesystem::remove(path); break;
        }
        if (s.key < 0) ud()->removeObjectForKey(kKey);
        else ud()->setBool(s.key == 1, kKey);
        nextTurn();
    }

    /// The store keeps the file's reading for the rest of a turn of the main
    /// loop; an outside writer's change is looked for at the next one.
    static void nextTurn() { LSPlatformDrainMainQueue(); }

    std::unique_ptr<FreshContainer> m_container;
};

class LSSettingsMirrorTest : public ::testing::TestWithParam<WatchMode>, protected MirrorFile {
protected:
    void SetUp() override { setUp(GetParam()); }
    void TearDown() override { tearDown(); }
};

/// The ways that must see a rewrite within one tick of the file times.
class LSSettingsYoungMirrorTest : public LSSettingsMirrorTest {};

// Each step follows a read of the one before, so a kept reading that missed
// the change would answer the earlier value.
TEST_P(LSSettingsMirrorTest, EveryChangeOfTheFileIsSeenAtTheNextRead) {
    const Step steps[] = {
        {Write::InPlace, "1", 0, true},
        {Write::Replace, "0", 1, false},        // same size, new inode
        {Write::InPlace, "0\n", 1, false},      // same verdict, new size
        {Write::InPlace, " 1\n", 0, true},    // in place always changes the size
        {Write::Remove, nullptr, 0, false},     // back to the key
        {Write::Remove, nullptr, -1, true},     // the key's default
        {Write::InPlace, "0", -1, false},       // created again
        {Write::Replace, "on", 0, false},       // unclear: the key
        {Write::Replace, " 1 ", 0, true},
        {Write::Replace, "1", 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::PrintToString(s));
        apply(s);
        EXPECT_EQ(settings()->pluginEnabled(), s.expected);
        // A second read with nothing changed answers the same.
        EXPECT_EQ(settings()->pluginEnabled(), s.expected);
    }
}

TEST_P(LSSettingsMirrorTest, AnUnclearFileLeavesEveryReadToTheKey) {
    apply({Write::InPlace, "maybe", 1, true});
    EXPECT_TRUE(settings()->pluginEnabled());
    ud()->setBool(NO, kKey);
    EXPECT_FALSE(settings()->pluginEnabled());
    ud()->removeObjectForKey(kKey);
    EXPECT_TRUE(settings()->pluginEnabled());
}

TEST_P(LSSettingsMirrorTest, TheSetterIsSeenAtOnce) {
    apply({Write::InPlace, "1", 1, true});
    ASSERT_TRUE(settings()->pluginEnabled());
    settings()->setPluginEnabled(NO);
    EXPECT_FALSE(settings()->pluginEnabled());
    settings()->setPluginEnabled(YES);
    EXPECT_TRUE(settings()->pluginEnabled());

    // Without a themes folder the file cannot be written: the key decides,
    // not the reading of the file that was there.
    std::filesystem::remove_all(LSThemesPath()->str());
    settings()->setPluginEnabled(NO);
    EXPECT_FALSE(settings()->pluginEnabled());
}

TEST_P(LSSettingsMirrorTest, AnotherContainerHasItsOwnFile) {
    apply({Write::InPlace, "0", 1, false});
    ASSERT_FALSE(settings()->pluginEnabled());

    // Moving the container without dropping the store: the path follows the
    // documents folder.
    std::string other = (std::filesystem::temp_directory_path() / "ls-settings-mirror-other-XXXXXX").string();
    ASSERT_NE(mkdtemp(other.data()), nullptr);
    LSPlatformSetContainerRoot(other);
    LSResetDocumentsPathForTesting();
    ASSERT_TRUE(LSEnsureDirectory(LSThemesPath()));
    std::ofstream(mirror(), std::ios::binary) << "1";
    ud()->setBool(NO, kKey);
    // Within the same turn: a new documents folder is a new file all the same.
    EXPECT_TRUE(settings()->pluginEnabled());
    m_container->reset();
    std::filesystem::remove_all(other);
}

// Where file times advance in coarse ticks, rewrites of the same size in
// quick turns fall into one tick, so stat() shows the same file each time;
// only reading a young file again sees them.
TEST_P(LSSettingsYoungMirrorTest, RewritesWithinOneTickAreSeen) {
    for (int i = 0; i < 40; ++i) {
        const bool on = i % 2 == 0;
        SCOPED_TRACE(i);
        apply({Write::InPlace, on ? "1" : "0", on ? 0 : 1, on});
        ASSERT_EQ(settings()->pluginEnabled(), on);
    }
}

TEST_P(LSSettingsMirrorTest, TheThemesFolderMayComeAndGo) {
    const std::string folder = LSThemesPath()->str();
    apply({Write::InPlace, "0", 1, false});
    ASSERT_FALSE(settings()->pluginEnabled());

    std::filesystem::remove_all(folder);
    nextTurn();
    EXPECT_TRUE(settings()->pluginEnabled());
    ud()->setBool(NO, kKey);
    EXPECT_FALSE(settings()->pluginEnabled());

    ASSERT_TRUE(LSEnsureDirectory(LSThemesPath()));
    apply({Write::InPlace, "1", 0, true});
    EXPECT_TRUE(settings()->pluginEnabled());

    // A folder moved away and another put in its place.
    ASSERT_EQ(std::rename(folder.c_str(), (folder + ".old").c_str()), 0);
    ASSERT_TRUE(LSEnsureDirectory(LSThemesPath()));
    apply({Write::InPlace, "0", 1, false});
    EXPECT_FALSE(settings()->pluginEnabled());
    // Changes go on being seen in the new folder, not the moved one.
    apply({Write::Replace, "1", 0, true});
    EXPECT_TRUE(settings()->pluginEnabled());
    std::filesystem::remove_all(folder + ".old");
}

// Another process rewrites the file while this one is inside a turn (a
// layout pass asking the gate many times): the pass keeps one answer, and
// the next turn, whatever starts it, sees the change.
TEST_P(LSSettingsMirrorTest, AnotherProcessesChangeIsSeenFromTheNextTurnOn) {
    apply({Write::InPlace, "1", 0, true});
    ASSERT_TRUE(settings()->pluginEnabled());
    const auto outside = [](const char* text) {
        const std::string command = "printf '" + std::string(text) + "' > '" + mirror() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    };

    outside("0");
    EXPECT_TRUE(settings()->pluginEnabled()) << "one answer for the rest of the turn";
    // A main-queue block is a turn of its own.
    int inBlock = -1;
    dispatch_async(dispatch_get_main_queue(), [&] { inBlock = settings()->pluginEnabled(); });
    LSPlatformDrainMainQueue();
    EXPECT_EQ(inBlock, 0);
    EXPECT_FALSE(settings()->pluginEnabled());

    // Removed by the other process: the key decides from the next turn on.
    ASSERT_EQ(std::system(("rm '" + mirror() + "'").c_str()), 0);
    EXPECT_FALSE(settings()->pluginEnabled());
    nextTurn();
    EXPECT_FALSE(settings()->pluginEnabled());
    ud()->setBool(YES, kKey);
    EXPECT_TRUE(settings()->pluginEnabled()) << "without a clear file the key is read at every call";

    outside("0");
    nextTurn();
    EXPECT_FALSE(settings()->pluginEnabled());
    // This process's own setter is seen at once, inside the turn.
    settings()->setPluginEnabled(YES);
    EXPECT_TRUE(settings()->pluginEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, LSSettingsMirrorTest, ::testing::Values(kWatched, kStatYoung, kStatTrusted), modeName);
INSTANTIATE_TEST_SUITE_P(Ways, LSSettingsYoungMirrorTest, ::testing::Values(kWatched, kStatYoung), modeName);

} // namespace
