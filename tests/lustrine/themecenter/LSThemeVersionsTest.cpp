// What the theme screens know of versions: the installed scan of the
// downloaded themes, the update rule against the server's versions and the
// signature that tells a changed server list from one that only looks new.

#include "lustrine/themecenter/LSThemeVersions.h"

#include "support/FreshContainer.h"
#include "ThemeAPITestSupport.h"

#include <gtest/gtest.h>

namespace {

using lstest::parseJSON;
using lstest::writeFile;

// JSON of another kind than the one asked for gives null, so an array passed here by mistake does
// not pass for an item.
Strong<NSDictionary> item(const std::string& json) { return objc::as<NSDictionary>(parseJSON(json)); }
Strong<NSArray> list(const std::string& json) { return objc::as<NSArray>(parseJSON(json)); }

// 1.10 is newer than 1.9 because 10 > 9 as numbers. A longer version is newer when the shared
// parts are equal, even if the rest is zero: "1.0.0" beats "1.0", but not the other way round.
// Only an empty version counts as "0", so "0" against "" is no update while "1" is.
TEST(ThemeVersions, TheUpdateRuleComparesDigitRunsAsNumbersAndMissingVersionsAsZero) {
    const struct {
        const char* remote;
        const char* local;
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true},   {"1.9", "1.10", false}, {"2", "1.9.9", true},  {"1.0", "1.0.0", false},
        {"1.0.0", "1.0", true},  {"1.0", "1.0", false},  {"", "", false},       {"1", "", true},
        {"", "0.1", false},      {"0", "", false},       {"1.2.3", "1.2.10", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LSVersionIsNewer(c.remote, c.local), c.newer) << c.remote << " vs " << c.local;

    // "dusk" is installed but has no version, which is why ids and versions are kept apart.
    LSInstalledThemes installed;
    installed.ids = {"dawn", "dusk"};
    installed.versions = {{"dawn", "1.9"}};
    // A version sent as the number 2 is no text and counts as "0", so it does not beat 1.9
    // although 2 would. An id that is no text matches no installed theme.
    const struct {
        const char* item;
        bool update;
    } items[] = {
        {R"({"theme_id":"dawn","version":"1.10"})", true},
        {R"({"theme_id":"dawn","version":"1.9"})", false},
        // Not installed: never an update.
        {R"({"theme_id":"noon","version":"9"})", false},
        // No installed version counts as "0", and so does a server's that is no text.
        {R"({"theme_id":"dusk","version":"0.1"})", true},
        {R"({"theme_id":"dawn","version":2})", false},
        {R"({"theme_id":"dawn","version":null})", false},
        {R"({"theme_id":"dawn"})", false},
        {R"({"theme_id":7,"version":"9"})", false},
    };
    for (const auto& c : items) EXPECT_EQ(LSThemeItemHasUpdate(item(c.item), installed), c.update) << c.item;
}

class InstalledScan : public ::testing::Test {
protected:
    // A new container for each test gives LSInstalledThemesPath() a folder without themes from an
    // earlier one.
    void SetUp() override { m_container = std::make_unique<FreshContainer>("ls-versions"); }
    std::string folder(const std::string& name) const { return LSInstalledThemesPath()->str() + "/" + name; }
    std::unique_ptr<FreshContainer> m_container;
};

TEST_F(InstalledScan, OnlyDownloadedThemesWithAnIdCountAndVersionsAreReadAsText) {
    // Two bytes are enough: the scan asks for the package's presence and does not need a readable
    // archive.
    writeFile(folder("a/theme.lsx"), "PK");
    writeFile(folder("a/info.json"), R"({"theme_id":"dawn","version":"1.2"})");
    // Imported from a folder: no package, so not installed.
    writeFile(folder("b/info.json"), R"({"theme_id":"imported","version":"1.0"})");
    // The folders from here on each break one condition: the description is an array, the id is
    // empty, the version is a number or null, the file is not JSON, or there is no description.
    // Only the two with an odd version still count as installed.
    writeFile(folder("c/theme.lsx"), "PK");
    writeFile(folder("c/info.json"), R"(["theme_id","array"])");
    writeFile(folder("d/theme.lsx"), "PK");
    writeFile(folder("d/info.json"), R"({"theme_id":"","version":"1"})");
    writeFile(folder("e/theme.lsx"), "PK");
    writeFile(folder("e/info.json"), R"({"theme_id":"numeric","version":1.5})");
    writeFile(folder("f/theme.lsx"), "PK");
    writeFile(folder("f/info.json"), R"({"theme_id":"nulled","version":null})");
    writeFile(folder("g/theme.lsx"), "PK");
    writeFile(folder("g/info.json"), "not json");
    writeFile(folder("h/theme.lsx"), "PK");

    const LSInstalledThemes found = LSScanInstalledThemes(LSInstalledThemesPath());
    EXPECT_EQ(found.ids, (std::set<std::string>{"dawn", "numeric", "nulled"}));
    // "numeric" and "nulled" are among the ids but have no version here, so the update rule treats
    // them as "0".
    EXPECT_EQ(found.versions, (std::map<std::string, std::string>{{"dawn", "1.2"}}));

    // A folder that does not exist is an ordinary case with an empty result, as before the first
    // download.
    EXPECT_TRUE(LSScanInstalledThemes(folder("missing")).ids.empty());
}

TEST_F(InstalledScan, ALaterFolderOfTheSameIdGivesTheVersion) {
    writeFile(folder("a/theme.lsx"), "PK");
    writeFile(folder("a/info.json"), R"({"theme_id":"dawn","version":"1.0"})");
    writeFile(folder("b/theme.lsx"), "PK");
    writeFile(folder("b/info.json"), R"({"theme_id":"dawn","version":"2.0"})");
    const LSInstalledThemes found = LSScanInstalledThemes(LSInstalledThemesPath());
    // The order of a directory listing is not fixed, so the test asks for the same listing and
    // expects the last folder in it to win: "2.0" if that is "b", else "1.0".
    Strong<NSArray> order = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(LSInstalledThemesPath());
    ASSERT_EQ(order->count(), 2u);
    const std::string last = objc::as<NSString>(order->objectAtIndex(1))->str();
    EXPECT_EQ(found.versions.at("dawn"), last == "b" ? "2.0" : "1.0");
}

TEST(ThemeVersions, TheSignatureChangesWithIdVersionPairsOnly) {
    const std::string base =
        R"([{"theme_id":"dawn","version":"1.0","name":"晨","sub_themes":[{"variant_theme_id":"dawn.b","version":"1.1"},{"theme_id":"dawn.c"}]},{"theme_id":"dusk"}])";
    // Each theme adds "id:version;" and sub-themes follow their parent after two spaces. A missing
    // version leaves nothing after the colon, as in "dawn.c:;". A sub-theme's id may stand under
    // "variant_theme_id" or "theme_id".
    EXPECT_EQ(LSThemeListSignature(list(base))->str(), "dawn:1.0;  dawn.b:1.1;  dawn.c:;dusk:;");
    EXPECT_EQ(LSThemeListSignature(nullptr)->str(), "");

    const std::string renamed =
        R"([{"theme_id":"dawn","version":"1.0","name":"黎明","preview_url":"http://x/p.png","sub_themes":[{"variant_theme_id":"dawn.b","version":"1.1","name":"b"},{"theme_id":"dawn.c"}]},{"theme_id":"dusk","description":"new"}])";
    // Names, a preview address and a description differ between the two lists, but no id or
    // version does, so the list must not count as changed.
    EXPECT_EQ(LSThemeListSignature(list(base))->str(), LSThemeListSignature(list(renamed))->str());
    // Only the sub-theme moves, from 1.1 to 1.2, while its parent stays at 1.0; a signature of the
    // top level alone would miss it.
    const std::string subBumped =
        R"([{"theme_id":"dawn","version":"1.0","sub_themes":[{"variant_theme_id":"dawn.b","version":"1.2"},{"theme_id":"dawn.c"}]},{"theme_id":"dusk"}])";
    EXPECT_NE(LSThemeListSignature(list(base))->str(), LSThemeListSignature(list(subBumped))->str());
}

} // namespace
