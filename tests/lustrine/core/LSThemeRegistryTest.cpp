#include "lustrine/core/LSThemeRegistry.h"

#include "LSThemeTestSupport.h"
#include "lustrine/core/LSThemeImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lstest;

namespace {

class LSThemeRegistryTest : public ThemeTest {};

TEST_F(LSThemeRegistryTest, EmptyInstalledFolderListsOnlyTheBuiltInTheme) {
    Strong<NSArray> themes = registry()->themes();
    ASSERT_EQ(themes->count(), 1u);
    auto* builtIn = themes->objectAtIndexAs<LSThemeInfo>(0);
    EXPECT_EQ(builtIn->themeId()->str(), "lustrine.default");
    EXPECT_EQ(builtIn->name()->str(), "默认主题");
    EXPECT_EQ(builtIn->author()->str(), "Lustrine");
    EXPECT_EQ(builtIn->version()->str(), "1.0.0");
    EXPECT_EQ(builtIn->rootPath()->str(), "");
    EXPECT_EQ(builtIn->previewPath()->str(), "");
    EXPECT_EQ(builtIn->parentThemeId()->str(), "");
    EXPECT_EQ(builtIn->config()->count(), 0u);
    EXPECT_TRUE(builtIn->builtIn());
    EXPECT_TRUE(builtIn->valid());
    // reload made both working folders.
    EXPECT_TRUE(fs::is_directory(LSThemeTempPath()->str()));
}

TEST_F(LSThemeRegistryTest, ListsValidFoldersInNameOrderAndSkipsTheRest) {
    makeManifestTheme(installed("b"), json({{"themeId", "t.b"}, {"name", "B"}}));
    makeManifestTheme(installed("a"), json({{"themeId", "t.a"}, {"name", "A"}}), "config.json");
    makeManifestTheme(installed("c"), json({{"name", "OnlyName"}}));
    makeDownloadedTheme(installed("d"), json({{"theme_id", "t.d"}, {"name", "d"}}));
    // Not themes: no name, broken JSON, a JSON list, an empty id, a name that
    // is not text, a descriptor without package, a package without
    // descriptor, a hidden folder, a plain file and a link to a real theme.
    makeManifestTheme(installed("e"), json({{"themeId", "t.e"}}));
    makeManifestTheme(installed("f"), "{\"name\": \"F\",");
    makeManifestTheme(installed("g"), "[{\"name\": \"G\"}]");
    makeManifestTheme(installed("h"), R"({"name": 7, "themeId": "t.h"})");
    writeFile(installed("i/info.json"), json({{"theme_id", "t.i"}, {"name", "i"}}));
    writeFile(installed("j/theme.lsx"), "PK");
    makeManifestTheme(installed(".k"), json({{"themeId", "t.k"}, {"name", "K"}}));
    writeFile(installed("l"), json({{"themeId", "t.l"}, {"name", "L"}}));
    makeManifestTheme(m_root + "/elsewhere", json({{"themeId", "t.m"}, {"name", "M"}}));
    fs::create_directory_symlink(m_root + "/elsewhere", installed("m"));

    EXPECT_EQ(listedIds(), (std::vector<std::string>{"lustrine.default", "t.a", "t.b", "OnlyName", "t.d"}));
}

TEST_F(LSThemeRegistryTest, FieldsComeFromTheManifestOrTheDescriptor) {
    makeManifestTheme(installed("imported"), R"({"themeId": "t.imp", "name": "Imported", "auth": "Ann",
        "description": "About", "parent_theme_id": "ignored", "extra": 1})");
    writeFile(installed("imported/cover.jpg"), "jpg");
    writeFile(installed("imported/preview.png"), "png");
    makeDownloadedTheme(installed("dl"), R"({"name": "dl", "author": "Bo", "version": "2.1",
        "parent_theme_id": "t.imp"})");
    writeFile(installed("dl/theme_config.json"), R"({"nav_tint_color": "#112233"})");
    makeDownloadedTheme(installed("dl2"), R"({"theme_id": "t.dl2", "name": "dl2", "weui_colors": {}})");
    writeFile(installed("dl2/theme_config.json"), "[1, 2]");

    Strong<LSThemeInfo> imported = registry()->themeForId("t.imp");
    EXPECT_EQ(imported->name()->str(), "Imported");
    EXPECT_EQ(imported->author()->str(), "Ann");
    EXPECT_EQ(imported->version()->str(), "1.0");
    EXPECT_EQ(imported->desc()->str(), "About");
    EXPECT_EQ(imported->parentThemeId()->str(), "") << "a manifest theme never has a parent";
    EXPECT_EQ(imported->rootPath()->str(), installed("imported"));
    EXPECT_EQ(imported->previewPath()->str(), installed("imported/preview.png"));
    EXPECT_NE(imported->config()->objectForKey("extra"), nullptr);
    EXPECT_EQ(imported->packagePath()->str(), "");
    EXPECT_FALSE(imported->builtIn());

    // Without "theme_id" the folder's name is the id.
    Strong<LSThemeInfo> downloaded = registry()->themeForId("dl");
    ASSERT_EQ(downloaded->rootPath()->str(), installed("dl"));
    EXPECT_EQ(downloaded->author()->str(), "Bo");
    EXPECT_EQ(downloaded->version()->str(), "2.1");
    EXPECT_EQ(downloaded->desc()->str(), "");
    EXPECT_EQ(downloaded->parentThemeId()->str(), "t.imp");
    EXPECT_NE(downloaded->config()->objectForKey("nav_tint_color"), nullptr);
    EXPECT_EQ(downloaded->previewPath()->str(), "");
    EXPECT_EQ(downloaded->packagePath()->str(), installed("dl/theme.lsx"));

    // A "theme_config.json" that is no object leaves "info.json" as the configuration.
    Strong<LSThemeInfo> second = registry()->themeForId("t.dl2");
    EXPECT_NE(second->config()->objectForKey("weui_colors"), nullptr);
}

TEST_F(LSThemeRegistryTest, InfoAccessorsAreReachableByKey) {
    auto info = objc::make<LSThemeInfo>();
    info->setValueForKey(NSString::make("t.kvc"), "themeId");
    info->setValueForKey(NSNumber::numberWithBool(YES), "builtIn");
    EXPECT_EQ(info->themeId()->str(), "t.kvc");
    EXPECT_TRUE(info->builtIn());
    EXPECT_EQ(objc::as<NSString>(info->valueForKey("version"))->str(), "");
    info->setName(nullptr);
    EXPECT_EQ(info->name()->str(), "") << "strings are never nil";
}

// --- folder names of downloaded themes

struct RenameCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> folders;  // folder name, info.json "name"
    std::vector<std::string> expected;                       // folder names after reload
};

void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.what; }

class LSThemeRegistryRenameTest : public ThemeTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(LSThemeRegistryRenameTest, FoldersTakeTheirDisplayNameOnceAndKeepIt) {
    for (const auto& [folderName, name] : GetParam().folders) {
        makeDownloadedTheme(installed(folderName), json({{"theme_id", "id-" + folderName}, {"name", name}}));
    }
    registry()->reload();
    EXPECT_EQ(entries(installedPath()), GetParam().expected);
    // Later reloads move nothing.
    auto before = snapshot(installedPath());
    registry()->reload();
    registry()->reload();
    EXPECT_EQ(snapshot(installedPath()), before);
    EXPECT_EQ(ids(registry()->themes()).size(), 1 + GetParam().folders.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LSThemeRegistryRenameTest,
    ::testing::Values(
        RenameCase{"display name made safe", {{"dl-1", " My/Theme: "}}, {"My_Theme_"}},
        RenameCase{"two folders with one name", {{"a1", "X"}, {"a2", "X"}}, {"X", "X_2"}},
        RenameCase{"a numbered form stays even when the plain name is free", {{"X_2", "X"}}, {"X_2"}},
        RenameCase{"a numbered form of another name moves", {{"Y_2", "X"}}, {"X"}},
        RenameCase{"already named", {{"X", "X"}, {"b", "X"}}, {"X", "X_2"}},
        RenameCase{"names the themes folder uses for itself stay unused", {{"a", "temp"}, {"b", "Installed"}}, {"a", "b"}},
        RenameCase{"nothing usable", {{"a", "..."}, {"b", "  "}}, {"a", "b"}}),
    [](const auto& info) {
        std::string name;
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(LSThemeRegistryTest, UnlistedFoldersAreStillRenamedAndAFullRowOfNamesStopsTheMove) {
    writeFile(installed("loose/info.json"), json({{"name", "Loose"}}));
    makeDownloadedTheme(installed("late"), json({{"theme_id", "t.late"}, {"name", "Z"}}));
    makeManifestTheme(installed("Z"), json({{"themeId", "t.z"}, {"name", "Z"}}));
    for (int n = 2; n <= 99; ++n) fs::create_directory(installed("Z_" + std::to_string(n)));

    registry()->reload();
    EXPECT_TRUE(fs::exists(installed("Loose/info.json")));
    EXPECT_FALSE(fs::exists(installed("loose")));
    EXPECT_TRUE(fs::exists(installed("late/theme.lsx"))) << "no free name left: the folder stays";
    EXPECT_EQ(listedIds(), (std::vector<std::string>{"lustrine.default", "t.z", "t.late"}));
}

TEST_F(LSThemeRegistryTest, SharedRegistryLoadsOnFirstUse) {
    makeManifestTheme(installed("one"), json({{"themeId", "t.one"}, {"name", "One"}}));
    EXPECT_EQ(listedIds(), (std::vector<std::string>{"lustrine.default", "t.one"}));
    // Nothing watches the disk.
    makeManifestTheme(installed("two"), json({{"themeId", "t.two"}, {"name", "Two"}}));
    EXPECT_EQ(listedIds().size(), 2u);
    registry()->reload();
    EXPECT_EQ(listedIds().size(), 3u);
}

// --- lookups and activation

class LSThemeRegistryLookupTest : public ThemeTest {
protected:
    void SetUp() override {
        ThemeTest::SetUp();
        makeManifestTheme(installed("parent"), json({{"themeId", "t.parent"}, {"name", "Parent"}}));
        makeDownloadedTheme(installed("child1"), json({{"theme_id", "t.child1"}, {"name", "child1"}, {"parent_theme_id", "t.parent"}}));
        makeDownloadedTheme(installed("child2"), json({{"theme_id", "t.child2"}, {"name", "child2"}, {"parent_theme_id", "t.parent"}}));
        makeDownloadedTheme(installed("orphan"), json({{"theme_id", "t.orphan"}, {"name", "orphan"}, {"parent_theme_id", ""}}));
        makeDownloadedTheme(installed("other"), json({{"theme_id", "t.other"}, {"name", "other"}, {"parent_theme_id", "t.child1"}}));
    }
};

TEST_F(LSThemeRegistryLookupTest, ThemeForIdFallsBackToTheBuiltInTheme) {
    struct Row {
        NSStringArg id;
        const char* expected;
    };
    for (const Row& row : {Row{"t.child2", "t.child2"}, Row{"t.nothing", "lustrine.default"}, Row{"", "lustrine.default"},
                           Row{nullptr, "lustrine.default"}, Row{"T.CHILD2", "lustrine.default"}}) {
        EXPECT_EQ(registry()->themeForId(row.id)->themeId()->str(), row.expected) << row.id.str();
    }
}

TEST_F(LSThemeRegistryLookupTest, ChildrenAreListedUnderTheirParentOnly) {
    EXPECT_EQ(ids(registry()->childrenOfThemeId("t.parent")), (std::vector<std::string>{"t.child1", "t.child2"}));
    EXPECT_EQ(ids(registry()->childrenOfThemeId("t.child1")), (std::vector<std::string>{"t.other"}));
    EXPECT_TRUE(ids(registry()->childrenOfThemeId("")).empty()) << "themes without parent are nobody's children";
    EXPECT_TRUE(ids(registry()->childrenOfThemeId(nullptr)).empty());
    EXPECT_TRUE(ids(registry()->childrenOfThemeId("lustrine.default")).empty());
}

TEST_F(LSThemeRegistryLookupTest, ActivationStoresTheIdAndTheMirror) {
    Strong<NSError> error;
    ASSERT_TRUE(registry()->activateThemeWithId("t.child1", &error));
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "t.child1");
    EXPECT_EQ(readFile(LSActiveThemeIdPath()->str()), "t.child1");
    EXPECT_EQ(registry()->activeTheme()->themeId()->str(), "t.child1");
    EXPECT_EQ(registry()->parentThemeIdForActiveTheme()->str(), "t.parent");

    ASSERT_TRUE(registry()->activateThemeWithId("t.parent"));
    EXPECT_EQ(registry()->parentThemeIdForActiveTheme(), nullptr);
    ASSERT_TRUE(registry()->activateThemeWithId("lustrine.default"));
    EXPECT_TRUE(registry()->activeTheme()->builtIn());
}

TEST_F(LSThemeRegistryLookupTest, ActivatingAnUnknownIdFailsAndKeepsTheActiveTheme) {
    ASSERT_TRUE(registry()->activateThemeWithId("t.child2"));
    for (NSStringArg id : {NSStringArg("t.nothing"), NSStringArg(""), NSStringArg(nullptr)}) {
        Strong<NSError> error;
        EXPECT_FALSE(registry()->activateThemeWithId(id, &error));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->domain()->str(), "com.lustrine");
        EXPECT_EQ(error->code(), 3001);
        EXPECT_EQ(error->localizedDescription()->str(), "主题不存在");
        EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "t.child2");
    }
}

TEST_F(LSThemeRegistryLookupTest, AnUnknownStoredIdMakesTheFirstThemeActive) {
    LSSettings::shared()->setActiveThemeId("t.gone");
    EXPECT_EQ(registry()->activeTheme()->themeId()->str(), "lustrine.default");
    EXPECT_EQ(registry()->parentThemeIdForActiveTheme(), nullptr);
}

// --- deletion

TEST_F(LSThemeRegistryLookupTest, DeletionRefusesTheBuiltInAndUnknownIds) {
    struct Row {
        NSStringArg id;
        NSInteger code;
        const char* message;
    };
    auto before = snapshot(installedPath());
    // An unknown id resolves to the built-in theme, so it is refused as that one is.
    for (const Row& row : {Row{"lustrine.default", 3002, "默认主题不能删除"}, Row{"t.nothing", 3002, "默认主题不能删除"},
                           Row{"", 3002, "默认主题不能删除"}, Row{nullptr, 3002, "默认主题不能删除"}}) {
        Strong<NSError> error;
        EXPECT_FALSE(registry()->deleteThemeWithId(row.id, &error)) << row.id.str();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code(), row.code);
        EXPECT_EQ(error->localizedDescription()->str(), row.message);
    }
    EXPECT_EQ(snapshot(installedPath()), before);
    EXPECT_EQ(listedIds().size(), 6u);
}

TEST_F(LSThemeRegistryLookupTest, DeletingTheActiveThemeClearsTheActiveId) {
    ASSERT_TRUE(registry()->activateThemeWithId("t.child1"));
    Strong<NSError> error;
    ASSERT_TRUE(registry()->deleteThemeWithId("t.child1", &error));
    EXPECT_EQ(error, nullptr);
    EXPECT_FALSE(fs::exists(installed("child1")));
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "");
    EXPECT_TRUE(registry()->activeTheme()->builtIn());
    EXPECT_EQ(listedIds(), (std::vector<std::string>{"lustrine.default", "t.child2", "t.orphan", "t.other", "t.parent"}));
    EXPECT_TRUE(entries(LSThemeTempPath()->str()).empty()) << "nothing is left behind";
}

TEST_F(LSThemeRegistryLookupTest, DeletingAnotherThemeKeepsTheActiveId) {
    ASSERT_TRUE(registry()->activateThemeWithId("t.parent"));
    ASSERT_TRUE(registry()->deleteThemeWithId("t.orphan"));
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "t.parent");
    EXPECT_FALSE(fs::exists(installed("orphan")));
}

TEST_F(LSThemeRegistryLookupTest, AFolderThatCannotBeRemovedChangesNothing) {
    ASSERT_TRUE(registry()->activateThemeWithId("t.child2"));
    auto before = snapshot(installedPath());

    // The themes' working folder stands in the way.
    fs::remove_all(LSThemeTempPath()->str());
    writeFile(LSThemeTempPath()->str(), "not a folder");
    Strong<NSError> error;
    EXPECT_FALSE(registry()->deleteThemeWithId("t.child2", &error));
    EXPECT_NE(error, nullptr);
    EXPECT_EQ(snapshot(installedPath()), before);
    EXPECT_EQ(listedIds().size(), 6u);
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "t.child2");
    fs::remove(LSThemeTempPath()->str());

    // The installed folder is read-only.
    fs::permissions(installedPath(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_TRUE(LSEnsureDirectory(LSThemeTempPath()));
    openToEveryone();
    fs::permissions(installedPath(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::optional<std::string> problem = runWithPermissions([&]() -> std::string {
        Strong<NSError> failure;
        if (registry()->deleteThemeWithId("t.child2", &failure)) return "answered YES";
        if (!failure) return "no error";
        if (listedIds().size() != 6u) return "the list changed";
        if (!LSSettings::shared()->activeThemeId()->isEqualToString("t.child2")) return "the active id changed";
        return "";
    });
    if (!problem) GTEST_SKIP() << "cannot run without root's permissions here";
    EXPECT_EQ(*problem, "");
    EXPECT_EQ(snapshot(installedPath()), before);
}

TEST_F(LSThemeRegistryLookupTest, OnlyFoldersOfTheInstalledFolderAreRemoved) {
    makeManifestTheme(m_root + "/outside", json({{"themeId", "t.outside"}, {"name", "Outside"}}));
    auto themes = NSMutableArray::arrayWithArray(registry()->themes());
    themes->addObject(LSThemeInfoFromFolder(NSString::make(m_root + "/outside"), NO));
    registry()->setThemes(themes);
    Strong<NSError> error;
    EXPECT_FALSE(registry()->deleteThemeWithId("t.outside", &error));
    EXPECT_EQ(error->code(), 3001);
    EXPECT_TRUE(fs::exists(m_root + "/outside/theme.json"));
}

TEST_F(LSThemeRegistryLookupTest, OperationsGoThroughTheRuntime) {
    // A hook on the lookup is what every caller reaches, activeTheme included.
    static objc::Original<Strong<LSThemeInfo>(NSString*)> s_original;
    static std::vector<std::string> s_asked;
    auto hook = +[](LSThemeRegistry* self, SEL cmd, NSString* themeId) -> Strong<LSThemeInfo> {
        s_asked.push_back(themeId ? themeId->str() : "<nil>");
        return s_original(self, cmd, themeId);
    };
    MSHookMessageEx(LSThemeRegistry::class_(), SEL_("themeForId:"), hook, &s_original);
    LSSettings::shared()->setActiveThemeId("t.orphan");
    EXPECT_EQ(registry()->themeForId("t.parent")->themeId()->str(), "t.parent");
    EXPECT_EQ(registry()->activeTheme()->themeId()->str(), "t.orphan");
    EXPECT_EQ(s_asked, (std::vector<std::string>{"t.parent", "t.orphan"}));
}

} // namespace
