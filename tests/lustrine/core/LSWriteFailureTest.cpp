// Writes of the theme data core on a disk that refuses them: each operation
// answers the failure with the file layer's error and leaves what was stored
// as it was.

#include "lustrine/core/LSThemeImport.h"

#include "LSThemeTestSupport.h"
#include "platform/foundation/LSFileFaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lstest;

namespace {

class LSWriteFailureTest : public ThemeTest {
protected:
    void TearDown() override {
        LSClearSimulatedFileWriteFailures();
        ThemeTest::TearDown();
    }
    std::string source(const std::string& name) const { return m_root + "/src/" + name; }
};

const std::string kOld = json({{"themeId", "t.old"}, {"name", "Old"}});
const std::string kImported = json({{"themeId", "t.imp"}, {"name", "Imported"}, {"version", "2"}});

TEST_F(LSWriteFailureTest, EveryOperationAnswersTheFailureAndKeepsWhatWasStored) {
    struct Row {
        std::string what;
        std::function<std::string()> covered;  // the path the fault covers
        std::function<BOOL(Strong<NSError>*)> run;
        bool fullDiskRefuses = true;  // a full disk still lets a file be removed
    };
    const std::vector<Row> rows = {
        {"activating, the mirror file cannot be written", [] { return LSActiveThemeIdPath()->str(); },
         [](Strong<NSError>* e) { return registry()->activateThemeWithId("t.imp", e); }},
        {"activating, its folder cannot be made", [] { return LSThemesPath()->str(); },
         [](Strong<NSError>* e) { return registry()->activateThemeWithId("t.imp", e); }},
        {"clearing the active id, the defaults cannot be written", [] { return NSHomeDirectory()->str() + "/Library/Preferences"; },
         [](Strong<NSError>* e) { return LSSettings::shared()->storeActiveThemeId("", e); }},
        {"clearing the active id, the mirror file cannot be removed", [] { return LSActiveThemeIdPath()->str(); },
         [](Strong<NSError>* e) { return LSSettings::shared()->storeActiveThemeId("", e); }, false},
        {"deleting, the working folder is full", [] { return LSThemeTempPath()->str(); },
         [](Strong<NSError>* e) { return registry()->deleteThemeWithId("t.imp", e); }},
        {"deleting, the installed folder refuses", [] { return installedPath(); },
         [](Strong<NSError>* e) { return registry()->deleteThemeWithId("t.imp", e); }},
        {"importing a folder over the older copy, the installed folder refuses", [] { return installedPath(); },
         [this](Strong<NSError>* e) { return registry()->importFromURL(NSURL::fileURLWithPath(source("T")), e); }},
        {"importing a folder, the working folder is full", [] { return LSThemeTempPath()->str(); },
         [this](Strong<NSError>* e) { return registry()->importFromURL(NSURL::fileURLWithPath(source("T")), e); }},
        {"importing an archive, the working folder is full", [] { return LSThemeTempPath()->str(); },
         [this](Strong<NSError>* e) { return registry()->importFromURL(NSURL::fileURLWithPath(source("t.zip")), e); }},
        {"importing an archive, the older copy's folder refuses", [] { return installed("t.imp"); },
         [this](Strong<NSError>* e) { return registry()->importFromURL(NSURL::fileURLWithPath(source("t.zip")), e); }},
    };
    const struct {
        int err;
        NSInteger code;
    } faults[] = {{ENOSPC, NSFileWriteOutOfSpaceError}, {EROFS, NSFileWriteVolumeReadOnlyError}};

    makeManifestTheme(installed("t.old"), kOld);
    makeManifestTheme(installed("t.imp"), json({{"themeId", "t.imp"}, {"name", "Imported"}, {"version", "1"}}));
    makeManifestTheme(source("T"), kImported);
    writeBytes(source("t.zip"), makeZip({file("theme.json", kImported), file("res/bg_chat.png", "new")}));
    registry()->reload();
    ASSERT_TRUE(registry()->activateThemeWithId("t.old"));
    // Another setting, so that clearing the id rewrites the defaults rather
    // than removing their file, which even a full disk allows.
    LSSettings::shared()->setSmartDarkEnabled(YES);
    const auto installedBefore = snapshot(installedPath());
    const std::vector<std::string> listedBefore = listedIds();
    const std::string mirrorBefore = readFile(LSActiveThemeIdPath()->str());

    for (const auto& fault : faults) {
        for (const Row& row : rows) {
            if (fault.err == ENOSPC && !row.fullDiskRefuses) continue;
            SCOPED_TRACE(row.what + ", errno " + std::to_string(fault.err));
            Strong<NSError> error;
            {
                LSScopedFileWriteFailure failure(row.covered(), fault.err);
                EXPECT_FALSE(row.run(&error));
            }
            ASSERT_NE(error, nullptr);
            EXPECT_TRUE(error->isDomain(NSCocoaErrorDomain)) << error->domain()->str();
            // The defaults say only that they could not write.
            if (row.what.find("defaults") == std::string::npos) {
                EXPECT_EQ(error->code(), fault.code);
            }
            EXPECT_EQ(snapshot(installedPath()), installedBefore);
            EXPECT_EQ(listedIds(), listedBefore);
            EXPECT_TRUE(entries(LSThemeTempPath()->str()).empty());
            EXPECT_EQ(readFile(LSActiveThemeIdPath()->str()), mirrorBefore);
            EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "t.old");
            // A restart reads back the id that was stored before.
            LSSettings::resetSharedForTesting();
            NSUserDefaults::resetStandardUserDefaults();
            EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "t.old");
        }
    }
}

} // namespace
