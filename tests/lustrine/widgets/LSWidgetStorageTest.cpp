// Widget storage: folders, snippet files, their order and refusals, the
// position in the defaults, and the weather key's secret file.

#include "lustrine/widgets/LSSecretStore.h"
#include "lustrine/widgets/LSWidgetLocation.h"
#include "lustrine/widgets/LSWidgetStorage.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The wall clock is held at m_now, so the file names and times that saving makes from it are known
// in advance. Tests move time on by adding to m_now.
class WidgetStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSResetWidgetPathsForTesting();
        LSPlatformSetWallClock([this] { return m_now; });
    }
    // The clock function holds a pointer to this fixture, so it has to be taken out before the
    // fixture is destroyed.
    void TearDown() override { LSPlatformSetWallClock(nullptr); }

    fs::path snippets() const { return LSWidgetSnippetsPath()->str(); }
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

    FreshContainer m_container{"widget-storage"};
    double m_now = 1000000000.0;
};

// Asking for a path is what makes its folder, so each directory exists straight after the call
// that names it.
TEST_F(WidgetStorageTest, FoldersLieUnderDocumentsAndAreMadeOnFirstUse) {
    const fs::path root = LSWidgetRootPath()->str();
    EXPECT_EQ(root, fs::path(LSDocumentsPath()->str()) / "Lustrine/Widget");
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_EQ(snippets(), root / "Snippets");
    EXPECT_TRUE(fs::is_directory(snippets()));
}

TEST_F(WidgetStorageTest, SnippetFileNameAndFields) {
    ASSERT_TRUE(LSWidgetSnippet::saveSnippet("x:y/z", "addRect(0,0,1,1)", 1));
    // The colon and the slash each become an underscore in the file name, followed by the clock's
    // whole seconds. The name inside the file keeps its original characters, as the check after
    // loading shows.
    EXPECT_EQ(LSWidgetSnippet::lastSavedFileName(), "x_y_z_1000000000.json");
    Strong<LSWidgetSnippet> s = LSWidgetSnippet::fromFile((snippets() / "x_y_z_1000000000.json").string());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "x:y/z");
    EXPECT_EQ(s->code, "addRect(0,0,1,1)");
    EXPECT_EQ(s->renderMode, 1);
    // Only the length of the time text, 19 characters, is compared, not its digits.
    EXPECT_EQ(s->createTime.size(), std::string("yyyy-MM-dd HH:mm:ss").size());
}

// Names that become the same file name in the same second no longer
// overwrite one another: a suffix tells them apart, as the asset grids do.
TEST_F(WidgetStorageTest, SameNameInSameSecondGetsSuffixes) {
    ASSERT_TRUE(LSWidgetSnippet::saveSnippet("a/b", "one", 0));
    ASSERT_TRUE(LSWidgetSnippet::saveSnippet("a:b", "two", 0));
    EXPECT_EQ(LSWidgetSnippet::lastSavedFileName(), "a_b_1000000000_1.json");
    // The third name needs no replacing but still meets the first two files: the plain name and
    // the one ending in _1 are taken, so it gets _2.
    ASSERT_TRUE(LSWidgetSnippet::saveSnippet("a_b", "three", 0));
    EXPECT_EQ(LSWidgetSnippet::lastSavedFileName(), "a_b_1000000000_2.json");
    // Three files loaded means that none of the saves wrote over another.
    EXPECT_EQ(LSWidgetSnippet::loadAll()->count(), 3u);
}

TEST_F(WidgetStorageTest, NoCases) {
    EXPECT_FALSE(LSWidgetSnippet::saveSnippet("", "code", 0));
    EXPECT_FALSE(LSWidgetSnippet::saveSnippet("name", "", 0));
    // A refused save must leave nothing behind, not even an empty file.
    EXPECT_TRUE(fs::is_empty(snippets()));
    EXPECT_FALSE(LSWidgetSnippet::deleteSnippet(""));
    EXPECT_FALSE(LSWidgetSnippet::deleteSnippet("missing.json"));
    // A name that leaves the folder deletes nothing there or elsewhere.
    write(fs::path(LSWidgetRootPath()->str()) / "keep.json", "{}");
    EXPECT_FALSE(LSWidgetSnippet::deleteSnippet("../keep.json"));
    EXPECT_TRUE(fs::exists(fs::path(LSWidgetRootPath()->str()) / "keep.json"));
    // A file that can't be read answers null, so callers have to test the result before they use
    // it.
    EXPECT_FALSE(LSWidgetSnippet::fromFile((snippets() / "nothing.json").string()));
}

// Of the four files written by hand only undated.json counts: notes.txt has the wrong extension,
// array.json holds no object and broken.json doesn't parse.
TEST_F(WidgetStorageTest, LoadAllSkipsOtherFilesAndSortsNewestFirst) {
    ASSERT_TRUE(LSWidgetSnippet::saveSnippet("old", "1", 0));
    // Sixty seconds between the saves give the two snippets different times, so their order is
    // decided by time and not by name.
    m_now += 60;
    ASSERT_TRUE(LSWidgetSnippet::saveSnippet("new", "2", 0));
    write(snippets() / "notes.txt", "{\"name\":\"txt\"}");
    write(snippets() / "array.json", "[1,2]");
    write(snippets() / "broken.json", "{");
    write(snippets() / "undated.json", "{\"name\":\"undated\"}");
    Strong<NSArray> all = LSWidgetSnippet::loadAll();
    ASSERT_EQ(all->count(), 3u);
    std::vector<std::string> names;
    for (NSUInteger i = 0; i < all->count(); ++i) names.push_back(objc::as<LSWidgetSnippet>(all->objectAtIndex(i))->name);
    // A snippet without a time sorts after the dated ones.
    EXPECT_EQ(names, (std::vector<std::string>{"new", "old", "undated"}));
    // Missing fields take defaults, an empty code and mode 0, and the file name comes from the
    // disk, not from the JSON.
    auto* undated = objc::as<LSWidgetSnippet>(all->objectAtIndex(2));
    EXPECT_EQ(undated->fileName, "undated.json");
    EXPECT_EQ(undated->code, "");
    EXPECT_EQ(undated->renderMode, 0);
    // Deleting goes by file name with its extension, not by the name shown to the user.
    EXPECT_TRUE(LSWidgetSnippet::deleteSnippet("undated.json"));
    EXPECT_EQ(LSWidgetSnippet::loadAll()->count(), 2u);
}

TEST(WidgetPathComponent, OnlyOnePlainEntry) {
    // The entry with a zero byte is built with its length of 3. From a plain literal the string
    // would stop at the zero and become "a", an allowed name. A space is fine inside a name, while
    // either kind of slash or a leading dot is refused.
    const std::pair<std::string, bool> cases[] = {
        {"b.png", true}, {"a b", true}, {"", false}, {".", false}, {"..", false}, {".hidden", false},
        {"a/b", false},  {"a\\b", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(LSWidgetIsSinglePathComponent(name), ok) << name;
}

TEST(WidgetLocation, PositionIsStoredOnceInTheDefaultsAndUpdatesStop) {
    // The container comes first, so the defaults read and written below start out empty and belong
    // to this test.
    FreshContainer container("widget-location");
    LSPlatformUseVirtualClock();
    LSStartWidgetLocation();
    EXPECT_EQ(LSWidgetLatitude(), 0);
    EXPECT_EQ(LSWidgetLongitude(), 0);
    ASSERT_TRUE(LSWidgetLocationManager());
    EXPECT_EQ(LSWidgetLocationManager()->desiredAccuracy(), kCLLocationAccuracyHundredMeters);
    EXPECT_TRUE(LSWidgetLocationManager()->isUpdatingLocation());

    LSLocationServiceDeliverFix(31.2304, 121.4737);
    // A fix is handed over through the main queue, so the queue has to be drained before the
    // position can be read.
    LSPlatformDrainMainQueue();
    EXPECT_DOUBLE_EQ(LSWidgetLatitude(), 31.2304);
    EXPECT_DOUBLE_EQ(LSWidgetLongitude(), 121.4737);
    NSUserDefaults* d = NSUserDefaults::standardUserDefaults();
    EXPECT_DOUBLE_EQ(d->doubleForKey(kLSWidgetLatitudeKey), 31.2304);
    EXPECT_DOUBLE_EQ(d->doubleForKey(kLSWidgetLongitudeKey), 121.4737);
    // One fix is enough: the manager is stopped as soon as the position is stored, which is why
    // the second fix below changes nothing.
    EXPECT_FALSE(LSWidgetLocationManager()->isUpdatingLocation());

    // A later fix in the same launch is not taken; the next start reads the stored one.
    LSLocationServiceDeliverFix(1, 2);
    LSPlatformDrainMainQueue();
    EXPECT_DOUBLE_EQ(LSWidgetLatitude(), 31.2304);
    // Starting again turns updates on but keeps the stored position, and the error that follows
    // must not reset it to 0.
    LSStartWidgetLocation();
    EXPECT_TRUE(LSWidgetLocationManager()->isUpdatingLocation());
    LSLocationServiceDeliverError(NSError::make("kCLErrorDomain", 0, "denied"));
    LSPlatformDrainMainQueue();
    EXPECT_DOUBLE_EQ(LSWidgetLatitude(), 31.2304);
}

TEST(WidgetSecrets, WeatherKeyMovesFromTheDefaultsIntoAnOwnerOnlyFile) {
    FreshContainer container("widget-secret");
    NSUserDefaults* d = NSUserDefaults::standardUserDefaults();
    // The key starts in the defaults. The first read answers it unchanged, markup included, writes
    // it to the secret file and removes the defaults entry.
    d->setObject(NSStr("k-123</script>"), "com.vantrell.widget.weatherKey");
    EXPECT_EQ(LSWidgetWeatherKey()->str(), "k-123</script>");
    EXPECT_FALSE(d->objectForKey("com.vantrell.widget.weatherKey"));
    const fs::path file = fs::path(LSSecretStore::folder()) / "widget.weatherKey";
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: 0600 lets only the
    // owner read and write the file, and 0700 lets only the owner enter its folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(LSSecretStore::folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A match at position 0 means that the path starts with the container's root, so the test
    // wrote its secret in there and not in a real home folder.
    EXPECT_EQ(file.string().rfind(container.root(), 0), 0u);

    EXPECT_TRUE(LSWidgetSetWeatherKey("other"));
    EXPECT_EQ(LSWidgetWeatherKey()->str(), "other");
    EXPECT_TRUE(LSWidgetSetWeatherKey(""));
    EXPECT_EQ(LSWidgetWeatherKey()->str(), "");
    EXPECT_FALSE(fs::exists(file));
    // The store refuses a name that would leave its folder.
    EXPECT_FALSE(LSSecretStore::write("../escape", "x"));
}

} // namespace
