// Loading the active theme into the resource store: the name tables built
// from folders and from packages, configuration sources, the WeUI merge,
// force-light, the entry store's fill and refill, and hostile input.

#include "ThemeStoreTestSupport.h"

#include "host/services/WCColorMgr.h"
#include "lustrine/core/LSThemeResourceTables.h"
#include "lustrine/core/LSNameplateDefault.h"

#include <map>
#include <set>

using namespace themestore;

namespace {

// Opaque solid colours serve as fingerprints: a picture is filled with one of them, and the pixel
// read back through pixelOf tells which file a lookup ended at.
const CGPixel kRed{255, 0, 0, 255};
const CGPixel kBlue{0, 0, 255, 255};
const CGPixel kGreen{0, 255, 0, 255};

// For tests tied to one storage form, and for what a load does besides filling the tables. A
// typical test writes a theme, makes it active and loads it, then asks the store; package tests
// also wait for the background fill where they need its result.
class LSThemeResourceStoreTest : public ThemeStoreTest {};

// Runs each test once per Loader. Expected values are written with ref(), so the same assertions
// hold for a folder and for a package although their reference strings differ.
class LSThemeResourceStoreLoaderTest : public ThemeStoreTest, public ::testing::WithParamInterface<Loader> {
protected:
    Loader loader() const { return GetParam(); }
    // The theme id is fixed to "t" here and in loadFiles. The two must agree, or no expected
    // reference would match what the store built.
    std::string ref(const std::string& path) const { return refOf(loader(), "t", path); }
    void loadFiles(const ThemeFiles& files) { loadTheme(loader(), "t", files); }
};

// googletest appends this name to each instantiated test, so it has to differ between the two
// loaders.
std::string loaderParamName(const ::testing::TestParamInfo<Loader>& info) { return loaderName(info.param); }

// ---------------------------------------------------------------------------
// Name tables, the same from a folder and from a package.

TEST_P(LSThemeResourceStoreLoaderTest, EveryHostNameOfTheAliasTablePointsToTheLastResourceListedForIt) {
    // One picture per alias, listed (and archived) in name order; several
    // aliases share host names, and the one listed later must win.
    std::map<std::string, std::string> fileOfAlias;
    // The vector's order matters: it is the archive order for a package, and the replay further
    // down walks the same vector.
    ThemeFiles files;
    for (const LSThemeAliasRow& row : LSThemeAliasTable()) {
        const std::string file = "res/" + std::string(row.alias) + ".png";
        fileOfAlias[std::string(row.alias)] = file;
        files.push_back({file, png(kRed)});
    }
    // Sorting by path gives both loaders one defined order. Without it, the "last one listed"
    // could be a different file for a folder than for a package.
    std::sort(files.begin(), files.end(), [](const ThemeFile& a, const ThemeFile& b) { return a.path < b.path; });
    loadFiles(files);

    // A host name's table entry is written by every resource that lists it,
    // and also by one that lists it with a size ("TableViewArrow20x20"
    // writes "TableViewArrow"); icon names only by the exact name.
    std::map<std::string, std::string> expectedHost, expectedIcon;
    // Replays the registration in listing order with plain assignments, so a later file overwrites
    // an earlier one and the last value left is the expected winner.
    for (const ThemeFile& f : files) {
        // Cuts "res/" (4 characters) from the front and ".png" (4) from the end: "res/bg_chat.png"
        // has 15 characters, so 15 - 8 = 7 are taken from position 4, giving "bg_chat".
        const std::string alias = f.path.substr(4, f.path.size() - 8);
        for (std::string_view host : LSHostNamesForAlias(alias)) {
            expectedHost[std::string(host)] = ref(f.path);
            // A host name without a size yields null and skips this write. One with a size also
            // claims the bare name, possibly replacing what an earlier resource put there.
            if (Strong<NSString> sizeless = LSStripSizeSuffix(NSStringArg(host))) expectedHost[sizeless->str()] = ref(f.path);
            expectedIcon[std::string(host)] = ref(f.path);
        }
    }
    // Pins the number of rows, so the loops cannot pass by running over an empty or shortened
    // table.
    ASSERT_EQ(LSThemeAliasTable().size(), 73u);
    // The keys here are the exact host names, and each of them was also written to expectedHost,
    // so the indexing below finds an existing entry. Names that arose only from stripping a size
    // are not visited.
    for (const auto& [host, reference] : expectedIcon) {
        EXPECT_EQ(valueIn(store()->mappings(), host), expectedHost[host]) << host;
        EXPECT_EQ(valueIn(store()->mappings(), host + ".png"), expectedHost[host]) << host;
        EXPECT_EQ(valueIn(store()->iconMappings(), host + "@3x"), reference) << host;
    }
    for (const auto& [alias, file] : fileOfAlias) EXPECT_EQ(valueIn(store()->aliasMappings(), alias), ref(file)) << alias;
    // None of the aliases may be taken for a dark variant, so the dark table has to stay empty.
    EXPECT_TRUE(store()->darkMappings()->empty());
}

TEST_P(LSThemeResourceStoreLoaderTest, LightAndDarkResourcesFillTheirOwnTables) {
    loadFiles({{"res/bg_chat.png", png(kRed)}, {"res/bg_chat_dark@3x.png", png(kBlue)}});
    const std::string light = ref("res/bg_chat.png");
    const std::string dark = ref("res/bg_chat_dark@3x.png");

    EXPECT_EQ(valueIn(store()->aliasMappings(), "bg_chat"), light);
    EXPECT_EQ(valueIn(store()->aliasMappings(), "bg_chat.png"), light);
    EXPECT_EQ(valueIn(store()->aliasDarkMappings(), "bg_chat"), dark);
    // Besides the bare alias, the file name itself is a key, with its suffixes kept.
    EXPECT_EQ(valueIn(store()->aliasDarkMappings(), "bg_chat_dark@3x.png"), dark);
    // Both tables use the same host names as keys, without "_dark", so the choice of appearance is
    // the choice of table and the key stays the same.
    for (const char* key : {"chat_bg", "chat_bg@2x", "chat_bg@3x.png", "chat_bg.png"}) {
        EXPECT_EQ(valueIn(store()->mappings(), key), light) << key;
        EXPECT_EQ(valueIn(store()->darkMappings(), key), dark) << key;
    }
    EXPECT_EQ(valueIn(store()->iconMappings(), "chat_bg"), light);
    // The icon table holds both appearances together, so here the dark picture needs a key of its
    // own. "_dark" comes before the scale, as in "chat_bg_dark@2x".
    EXPECT_EQ(valueIn(store()->iconMappings(), "chat_bg_dark"), dark);
    EXPECT_EQ(valueIn(store()->iconMappings(), "chat_bg_dark@2x"), dark);
    EXPECT_TRUE(store()->hasDarkVariants());
    EXPECT_TRUE(store()->hasResources());
}

TEST_P(LSThemeResourceStoreLoaderTest, NumberedBubblesFillTheirPlacesAndLeaveGaps) {
    // The numbers 1 and 2 are left out on purpose, and the receiving side exists only in dark,
    // which gives one list with gaps and one side without a light list.
    loadFiles({{"res/bubble_recv_dark.png", png(kBlue)},
               {"res/bubble_send.png", png(kRed)},
               {"res/bubble_send3@3x.png", png(kRed)},
               {"res/bubble_send_x.png", png(kRed)}});
    // The list is stored under the unnumbered alias. That picture takes index 0 and number n takes
    // index n, so "bubble_send3" lands at index 3 and makes the list four long.
    auto* sent = dynamic_cast<NSArray*>(store()->bubbleVariants()->objectForKey("bubble_send"));
    ASSERT_NE(sent, nullptr);
    std::vector<std::string> places;
    // A gap is an empty string, not a null, so every element can be read as a string and the later
    // numbers keep their index.
    for (NSObject* o : *sent) places.push_back(static_cast<NSString*>(o)->str());
    EXPECT_EQ(places, (std::vector<std::string>{ref("res/bubble_send.png"), "", "", ref("res/bubble_send3@3x.png")}));
    // A dark bubble alone must not create a light list, not even an empty one.
    EXPECT_EQ(store()->bubbleVariants()->objectForKey("bubble_recv"), nullptr);
    auto* darkRecv = dynamic_cast<NSArray*>(store()->darkBubbleVariants()->objectForKey("bubble_recv"));
    ASSERT_NE(darkRecv, nullptr);
    EXPECT_EQ(darkRecv->count(), 1u);
    // "bubble_send_x" is an alias of its own, not a variant.
    EXPECT_EQ(valueIn(store()->aliasMappings(), "bubble_send_x"), ref("res/bubble_send_x.png"));

    // The second theme has no bubbles, so lists left over from the first would show. It is a
    // folder under both parameters, which makes the package run cover a change from package to
    // folder too.
    writeFolderTheme("plain", {{"res/bg_home.png", png(kRed)}});
    activateAndLoad("plain");
    EXPECT_TRUE(store()->bubbleVariants()->empty());
    EXPECT_TRUE(store()->darkBubbleVariants()->empty());
}

TEST_P(LSThemeResourceStoreLoaderTest, IconsNeverTakeNamesThatResourcesOrEarlierIconsHold) {
    // Only "icons_outlined_me" is contested here. The search icon has no rival, and the GIF tests
    // which files in the icon folder count.
    loadFiles({{"icons/icons_outlined_me.png", png(kBlue)},
               {"icons/icons_outlined_search@3x.png", png(kBlue)},
               {"icons/moving.gif", gif(1, 2, 3)},
               {"res/tab_me.png", png(kRed)}});
    // tab_me registers its host name "icons_outlined_me"; the icon file of
    // that name comes later for the folder and earlier in the archive, and
    // loses either way.
    EXPECT_EQ(valueIn(store()->iconMappings(), "icons_outlined_me"), ref("res/tab_me.png"));
    // Each key is claimed separately: the resource did not register the form with ".png", so the
    // icon still gets that one.
    EXPECT_EQ(valueIn(store()->iconMappings(), "icons_outlined_me.png"), ref("icons/icons_outlined_me.png"));
    // An icon stored at one scale also answers to its name without the scale, each time with and
    // without the extension.
    for (const char* key : {"icons_outlined_search@3x", "icons_outlined_search@3x.png", "icons_outlined_search",
                            "icons_outlined_search.png"})
        EXPECT_EQ(valueIn(store()->iconMappings(), key), ref("icons/icons_outlined_search@3x.png")) << key;
    // A GIF in the icon folder is not registered as an icon, so its name stays absent from the
    // table.
    EXPECT_EQ(valueIn(store()->iconMappings(), "moving"), "<none>");
}

TEST_P(LSThemeResourceStoreLoaderTest, AGifIsNeverReplacedByAStillOfTheSameAlias) {
    // Sorted, "bg_home.gif" lists before "bg_home.png" and "bg_me.png"
    // before "bg_me@3x.gif".
    loadFiles({{"res/bg_home.gif", gif(1, 2, 3)},
               {"res/bg_home.png", png(kRed)},
               {"res/bg_me.png", png(kRed)},
               {"res/bg_me@3x.gif", gif(1, 2, 3)}});
    EXPECT_EQ(valueIn(store()->aliasMappings(), "bg_home"), ref("res/bg_home.gif"));
    // The still that comes after the GIF is dropped whole: neither its own file name nor its host
    // name "main_bg" may appear.
    EXPECT_EQ(valueIn(store()->aliasMappings(), "bg_home.png"), "<none>");
    EXPECT_EQ(valueIn(store()->mappings(), "main_bg"), "<none>");
    // A GIF listed later takes the alias; the still keeps its host names.
    EXPECT_EQ(valueIn(store()->aliasMappings(), "bg_me"), ref("res/bg_me@3x.gif"));
    // GIFs register no host names, so the reference written by the earlier still remains even
    // though the alias has moved on to the GIF.
    EXPECT_EQ(valueIn(store()->mappings(), "me_bg"), ref("res/bg_me.png"));
}

TEST_P(LSThemeResourceStoreLoaderTest, ATHemeOfGifBackgroundsAloneHasResources) {
    // GIFs fill only the alias side. hasResources must therefore not be judged by the host and
    // icon tables, which stay empty here.
    loadFiles({{"res/bg_chat.gif", gif(10, 20, 30)}});
    EXPECT_TRUE(store()->mappings()->empty());
    EXPECT_TRUE(store()->iconMappings()->empty());
    EXPECT_TRUE(store()->hasResources());
    EXPECT_TRUE(store()->hasAlias("bg_chat"));
    EXPECT_TRUE(store()->isGIFAlias("bg_chat"));
}

TEST_P(LSThemeResourceStoreLoaderTest, SwitchedOffAreasAreNotLoadedAtAll) {
    // One settings switch together with the sample aliases that must disappear while it is off.
    struct Case {
        // A pointer to the setter, so that the loop below can work through all the switches
        // without a branch for each.
        void (LSSettings::*off)(BOOL);
        std::vector<std::string> dropped;
    };
    // "my_own_picture" stands under page backgrounds because an alias that matches no other rule
    // falls into that category.
    const std::vector<Case> cases{
        {&LSSettings::setThemeChatBgEnabled, {"bg_chat", "input_bar"}},
        {&LSSettings::setThemeMomentsBgEnabled, {"bg_moments", "moments_like"}},
        {&LSSettings::setThemeLaunchEnabled, {"bg_launch"}},
        {&LSSettings::setThemePageBgEnabled, {"bg_home", "my_own_picture"}},
        {&LSSettings::setThemeNavBarEnabled, {"bar_nav", "bar_nav_chat"}},
        {&LSSettings::setThemeTabBarEnabled, {"bar_tab", "tab_me"}},
        {&LSSettings::setThemeBubbleEnabled, {"bubble_send", "mask_recv", "voice_1"}},
    };
    // "arrow_right" and "hb_open" belong to no case on purpose: they have no category and must
    // survive each of the switches.
    const std::vector<std::string> aliases{"arrow_right", "bar_nav", "bar_nav_chat", "bar_tab", "bg_chat", "bg_home",
                                           "bg_launch", "bg_moments", "bubble_send", "hb_open", "input_bar", "mask_recv",
                                           "moments_like", "my_own_picture", "tab_me", "voice_1"};
    ThemeFiles files;
    for (const std::string& a : aliases) files.push_back({"res/" + a + ".png", png(kRed)});
    // The theme is written once and loaded again for every case, so only the settings change
    // between rounds.
    if (loader() == Loader::Folder) writeFolderTheme("t", files);
    else writePackageTheme("t", makeZip(files));

    for (const Case& c : cases) {
        LSSettings* settings = LSSettings::shared();
        // Turns everything on first. Otherwise the area switched off in the previous round would
        // stay off and its aliases would be missing here as well.
        for (const Case& other : cases) (settings->*other.off)(YES);
        (settings->*c.off)(NO);
        // The switches take effect while a theme loads, so each change needs a new load before the
        // tables can be checked.
        activateAndLoad("t");
        for (const std::string& a : aliases) {
            const bool dropped = std::find(c.dropped.begin(), c.dropped.end(), a) != c.dropped.end();
            // Checks both directions: the listed aliases are gone, and the aliases of all other
            // areas are still there.
            EXPECT_EQ(store()->hasAlias(a), !dropped) << a << " with " << c.dropped.front() << "'s area off";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLoaders, LSThemeResourceStoreLoaderTest, ::testing::Values(Loader::Folder, Loader::Package),
                         loaderParamName);

// ---------------------------------------------------------------------------
// Folder specifics.

TEST_F(LSThemeResourceStoreTest, FoldersSkipSymbolicLinksAndHiddenFiles) {
    // Lies beside the themes, not inside one. Its files are valid pictures, so if they fail to
    // show up, that is due to the links and not to their content.
    const fs::path outside = fs::path(m_root) / "outside";
    writeBytes(outside / "bg_home.png", png(kRed));
    writeBytes(outside / "icons" / "icons_outlined_me.png", png(kRed));
    const fs::path dir = writeFolderTheme("t", {{"res/bg_chat.png", png(kRed)},
                                                {"res/.bg_me.png", png(kRed)},
                                                {"res/.cache/bg_discover.png", png(kRed)},
                                                {"res/more/bg_contacts.png", png(kRed)}});
    // Two kinds of link: a single file inside a real "res", and a whole "icons" folder. Neither
    // may be followed.
    fs::create_symlink(outside / "bg_home.png", dir / "res" / "bg_home.png");
    fs::create_symlink(outside / "icons", dir / "icons");
    activateAndLoad("t");

    EXPECT_TRUE(store()->hasAlias("bg_chat"));
    // An ordinary subfolder is walked, which shows that "bg_discover" is missing because its
    // folder is hidden and not because it is nested.
    EXPECT_TRUE(store()->hasAlias("bg_contacts"));
    // Skipped for three reasons: "bg_home" is a link, "bg_me" is a hidden file and "bg_discover"
    // lies in a hidden folder.
    for (const char* hidden : {"bg_home", "bg_me", "bg_discover"}) EXPECT_FALSE(store()->hasAlias(hidden)) << hidden;
    EXPECT_EQ(valueIn(store()->iconMappings(), "icons_outlined_me"), "<none>");

    // A "res" that is itself a link counts as missing, so "skin" is read.
    const fs::path linked = writeFolderTheme("linked", {{"skin/bg_me.png", png(kRed)}});
    // The target holds "bg_home.png", so following this link would make that alias appear and keep
    // "skin" from being read.
    fs::create_symlink(outside, linked / "res");
    activateAndLoad("linked");
    EXPECT_FALSE(store()->hasAlias("bg_home"));
    EXPECT_TRUE(store()->hasAlias("bg_me"));
}

TEST_F(LSThemeResourceStoreTest, FolderResourcesComeFromResBeforeSkinAndIconsBeforeSvg) {
    // One distinct name per folder shows which folders were read. The second of each pair is a
    // fallback for a missing first one, not an addition to it.
    writeFolderTheme("t", {{"res/bg_home.png", png(kRed)},
                           {"skin/bg_me.png", png(kRed)},
                           {"icons/a.png", png(kRed)},
                           {"svg/b.png", png(kRed)}});
    activateAndLoad("t");
    EXPECT_TRUE(store()->hasAlias("bg_home"));
    EXPECT_FALSE(store()->hasAlias("bg_me"));
    EXPECT_NE(valueIn(store()->iconMappings(), "a"), "<none>");
    EXPECT_EQ(valueIn(store()->iconMappings(), "b"), "<none>");
}

TEST_F(LSThemeResourceStoreTest, FolderConfigurationComesFromTheFirstReadableFile) {
    // The files of one theme folder and the configuration name expected from them.
    struct Case {
        ThemeFiles files;
        std::string name;  // "" for no configuration
    };
    // In the second case the first file is valid JSON but not an object. The name then comes from
    // the manifest ("t") and not from "config.json" ("old"), so the search does not move on to the
    // next file.
    const std::vector<Case> cases{
        {{{"theme_config.json", bytesOf(R"({"name": "cfg"})")}, {"config.json", bytesOf(R"({"name": "old"})")}}, "cfg"},
        {{{"theme_config.json", bytesOf("[1, 2]")}, {"config.json", bytesOf(R"({"name": "old"})")}}, "t"},
        {{{"theme_config.json", bytesOf("{broken")}}, "t"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new id for each case keeps the files of one case out of the next one's folder.
        const std::string id = "t" + std::to_string(n++);
        fs::path dir = writeFolderTheme(id, c.files);
        // The manifest names the theme "t<n>"; rewrite its name to "t" so the
        // expected value reads the same for every case.
        writeBytes(dir / "theme.json", bytesOf(R"({"themeId": ")" + id + R"(", "name": "t"})"));
        activateAndLoad(id);
        // A configuration is expected even where "theme_config.json" cannot be used, since the
        // manifest still supplies a name.
        ASSERT_NE(store()->activeConfig(), nullptr) << id;
        EXPECT_EQ(store()->activeConfig()->name()->str(), c.name) << id;
    }
}

// ---------------------------------------------------------------------------
// Package specifics.

TEST_F(LSThemeResourceStoreTest, PackagesTakeResAndSkinAtAnyDepthUnderTheirFullEntryNames) {
    // The last four entries each miss by one rule: the __MACOSX tree, a "._" file name, a hidden
    // folder on the way, and a folder that is neither "res" nor "skin". The "svg" folder counts
    // for icons at any depth as well.
    const Bytes zip = makeZip({{"MyTheme/res/bg_chat.png", png(kRed)},
                               {"MyTheme/skin/deep/bg_me.png", png(kRed)},
                               {"MyTheme/svg/icons_outlined_me.png", png(kRed)},
                               {"__MACOSX/MyTheme/res/._bg_home.png", bytesOf("fork")},
                               {"MyTheme/res/._bg_discover.png", bytesOf("fork")},
                               {"MyTheme/res/.hidden/bg_contacts.png", png(kRed)},
                               {"MyTheme/other/bg_moments.png", png(kRed)}});
    writePackageTheme("p", zip);
    activateAndLoad("p");
    EXPECT_TRUE(store()->isLSXTheme());
    EXPECT_EQ(valueIn(store()->aliasMappings(), "bg_chat"), "lsx://MyTheme/res/bg_chat.png");
    EXPECT_EQ(valueIn(store()->aliasMappings(), "bg_me"), "lsx://MyTheme/skin/deep/bg_me.png");
    EXPECT_EQ(valueIn(store()->iconMappings(), "icons_outlined_me"), "lsx://MyTheme/svg/icons_outlined_me.png");
    for (const char* skipped : {"bg_home", "bg_discover", "bg_contacts", "bg_moments"})
        EXPECT_FALSE(store()->hasAlias(skipped)) << skipped;
    EXPECT_EQ(store()->currentThemeId()->str(), "p");
    EXPECT_EQ(fs::path(store()->currentLSXPath()->str()), installedPath() / "p" / kLSThemePackageFileName);
}

TEST_F(LSThemeResourceStoreTest, PackagesWrittenWithBackslashesShowTheirImages) {
    const Bytes red = png(kRed);
    // The doubled backslashes are C++ escapes; the entry names contain single ones. The rules for
    // hidden folders and folder names have to hold for this separator too.
    writePackageTheme("p", makeZip({{"MyTheme\\res\\bg_chat.png", red},
                                    {"MyTheme\\skin\\bg_me@3x.png", png(kBlue)},
                                    {"MyTheme\\icons\\icons_outlined_me.png", png(kGreen)},
                                    {"MyTheme\\res\\.hidden\\bg_contacts.png", red},
                                    {"MyTheme\\other\\bg_moments.png", red}}));
    activateAndLoad("p");
    // References use forward slashes whatever the archive uses, so the rest of the store deals
    // with one form of name.
    EXPECT_EQ(valueIn(store()->aliasMappings(), "bg_chat"), "lsx://MyTheme/res/bg_chat.png");
    EXPECT_EQ(valueIn(store()->iconMappings(), "icons_outlined_me"), "lsx://MyTheme/icons/icons_outlined_me.png");
    for (const char* skipped : {"bg_contacts", "bg_moments"}) EXPECT_FALSE(store()->hasAlias(skipped)) << skipped;
    // Waiting first means that the pictures below can be served from the filled entry store; the
    // direct read is tested separately afterwards.
    waitForFill();
    EXPECT_EQ(pixelOf(store()->imageForAlias("bg_chat")), kRed);
    EXPECT_EQ(pixelOf(store()->imageForAlias("bg_me")), kBlue);
    EXPECT_EQ(pixelOf(store()->imageForSVGName("icons_outlined_me")), kGreen);

    // Without the entry store the entry comes straight from the package.
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidEnterBackgroundNotification, nullptr);
    ASSERT_EQ(store()->resourceStore()->countForTesting(), 0u);
    // Has to come before the lookup, because the lookup is the miss that starts the new fill.
    expectFill();
    // The reference says "MyTheme/res/bg_chat.png" while the archive spells the name with
    // backslashes, so a direct read has to match the two forms.
    Strong<NSData> data = store()->dataForAlias("bg_chat");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data->bytes(), data->bytes() + data->length()), red);
    // Lets the refill started by the miss end within this test.
    waitForFill();
}

TEST_F(LSThemeResourceStoreTest, PackageConfigurationPrefersTheFileBesideItAndTakesHexWeuiColoursFromInfo) {
    const Bytes zip = makeZip({{"T/theme.json", bytesOf(R"({"name": "inside", "weui_colors": {"Brand": "#111111"}})")}});
    // Inside the archive only.
    writePackageTheme("a", zip, {}, R"(, "weui_colors": {"Link": "#222222", "Junk": 12, "Word": "red", "Brand": "#333333"})");
    activateAndLoad("a");
    ASSERT_NE(store()->activeConfig(), nullptr);
    EXPECT_EQ(store()->activeConfig()->name()->str(), "inside");
    // Info and archive colours are merged by key: "Brand" is in both and takes the info's
    // "#333333" over "#111111", while "Link" is only in the info and is added.
    NSDictionary* weui = store()->activeConfig()->weuiColors();
    EXPECT_EQ(valueIn(weui, "Brand"), "#333333");
    EXPECT_EQ(valueIn(weui, "Link"), "#222222");
    // A number and a colour word are not hex strings, so these entries are dropped without
    // spoiling the others.
    EXPECT_EQ(weui->objectForKey("Junk"), nullptr);
    EXPECT_EQ(weui->objectForKey("Word"), nullptr);

    // A configuration beside the package wins over the archive's.
    writePackageTheme("b", zip, {{"theme_config.json", bytesOf(R"({"name": "beside"})")}});
    activateAndLoad("b");
    ASSERT_NE(store()->activeConfig(), nullptr);
    EXPECT_EQ(store()->activeConfig()->name()->str(), "beside");
}

TEST_F(LSThemeResourceStoreTest, TheEntryStoreFillsInTheBackgroundAndDropsOnlyItselfOnBackground) {
    const Bytes red = png(kRed);
    // "info.txt" is no theme resource. It is there to show that the entry store takes every file
    // of the package and not only the pictures.
    writePackageTheme("p", makeZip({{"res/bg_chat.png", red}, {"res/tab_me.png", png(kBlue)}, {"info.txt", bytesOf("x")}}));
    activateAndLoad("p");
    // Checked before the wait: the flag does not promise that all entries are already in the
    // store.
    EXPECT_TRUE(store()->resourceStoreReady());
    waitForFill();
    Strong<NSCache> entries = store()->resourceStore();
    EXPECT_EQ(entries->countForTesting(), 3u);
    // An entry's cost is its unpacked length, so the total is the two pictures plus the single
    // byte of "info.txt".
    EXPECT_EQ(entries->totalCostForTesting(), red.size() + png(kBlue).size() + 1);
    ASSERT_NE(store()->imageForAlias("bg_chat"), nullptr);
    // Taken after one picture has been decoded, so the comparison below is made with a cache that
    // holds something.
    const NSUInteger cachedImages = store()->imageCache()->countForTesting();

    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidEnterBackgroundNotification, nullptr);
    // Going to the background gives up only the raw entries. Decoded pictures and name tables
    // stay, so lookups go on working.
    EXPECT_EQ(store()->resourceStore()->countForTesting(), 0u);
    EXPECT_FALSE(store()->resourceStoreReady());
    EXPECT_EQ(store()->imageCache()->countForTesting(), cachedImages);
    EXPECT_TRUE(store()->hasAlias("bg_chat"));

    // The first miss reads the entry from the package and starts one refill.
    expectFill();
    Strong<NSData> data = store()->dataForAlias("bg_chat");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data->bytes(), data->bytes() + data->length()), red);
    // Set again by the miss itself, before the refill has been waited for.
    EXPECT_TRUE(store()->resourceStoreReady());
    waitForFill();
    EXPECT_EQ(store()->resourceStore()->countForTesting(), 3u);
}

TEST_F(LSThemeResourceStoreTest, AFillStartedForAnEarlierLoadIsDropped) {
    // The same theme updated in place: same id, same package path, new bytes.
    writePackageTheme("p", makeZip({{"res/bg_chat.png", png(kRed)}}));
    activateAndLoad("p");
    // There is deliberately no wait after the first load: its fill may still be running with the
    // red bytes when the package is replaced.
    writePackageTheme("p", makeZip({{"res/bg_chat.png", png(kBlue)}}));
    // The id has not changed, so loading again is enough; the theme is already the active one.
    load();
    waitForFill();
    Strong<NSObject> entry = store()->resourceStore()->objectForKey("res/bg_chat.png");
    auto* bytes = dynamic_cast<NSData*>(entry.get());
    ASSERT_NE(bytes, nullptr);
    // Neither the id nor the path can tell the two loads apart, so a late result of the first fill
    // has to be recognised by the load it was started for. Otherwise red could overwrite blue.
    EXPECT_EQ(Bytes(bytes->bytes(), bytes->bytes() + bytes->length()), png(kBlue));
    EXPECT_EQ(pixelOf(store()->imageForAlias("bg_chat")), kBlue);
}

TEST_F(LSThemeResourceStoreTest, BadPackagesFallBackWithoutBreakingTheStore) {
    const Bytes good = png(kRed);
    Bytes corrupt = png(kBlue);
    // Half a PNG is still a perfectly readable archive entry; the failure comes only when it is
    // decoded.
    corrupt.resize(corrupt.size() / 2);
    // One byte more than the entry store may hold altogether, so this entry alone exceeds the
    // limit.
    const Bytes big(kLSThemeEntryStoreCostLimit + 1, 0);

    Bytes mismatched = makeZip({{"res/bg_me.png", good}, {"res/bg_chat.png", good}});
    {
        // Declare one byte fewer for the first entry, in the local header and
        // the central directory alike, so only its data disagrees.
        auto read32 = [&](size_t at) {
            // ZIP fields are little-endian. Each byte is widened before the shift, because a plain
            // uint8_t would become a signed int and a shift by 24 could reach its sign bit.
            return uint32_t(mismatched[at]) | uint32_t(mismatched[at + 1]) << 8 | uint32_t(mismatched[at + 2]) << 16 |
                   uint32_t(mismatched[at + 3]) << 24;
        };
        auto write32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) mismatched[at + i] = uint8_t(v >> (8 * i));
        };
        // Without an archive comment the end record is the last 22 bytes, and the central
        // directory's offset stands 16 bytes into it.
        const size_t central = read32(mismatched.size() - 22 + 16);
        // In a central directory record the unpacked size is at offset 24 and the position of the
        // local header at 42. In the local header the unpacked size is at offset 22.
        write32(central + 24, uint32_t(good.size() - 1));
        write32(read32(central + 42) + 22, uint32_t(good.size() - 1));
    }
    Bytes truncated = makeZip({{"res/bg_me.png", good}, {"res/bg_chat.png", good}});
    // Removes the whole 22-byte end record and the last 8 bytes of the central directory, so the
    // entries can no longer be listed.
    truncated.resize(truncated.size() - 30);

    struct Case {
        std::string name;
        Bytes package;
        // True where the damage is confined to the "bg_me" entry and the sound "bg_chat" beside it
        // must still load.
        bool chatStillLoads;
    };
    const std::vector<Case> cases{
        {"corrupt", makeZip({{"res/bg_me.png", corrupt}, {"res/bg_chat.png", good}}), true},
        {"oversized", makeZipItems({{"res/bg_me.png", big, true}, {"res/bg_chat.png", good, false}}), true},
        {"mismatched", mismatched, true},
        {"truncated", truncated, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePackageTheme(c.name, c.package);
        activateAndLoad(c.name);
        waitForFill();
        // No case may yield this picture, neither by alias nor by host name, whatever stage the
        // failure occurs at.
        EXPECT_EQ(store()->imageForAlias("bg_me"), nullptr);
        EXPECT_EQ(store()->imageForHostImageName("me_bg"), nullptr);
        EXPECT_EQ(store()->hasResources(), c.chatStillLoads);
        // An empty CGPixel stands for "no picture" in the two cases where nothing can be listed.
        EXPECT_EQ(pixelOf(store()->imageForAlias("bg_chat")), c.chatStillLoads ? kRed : CGPixel{});
        // Only the cut PNG can be read as data, since its bytes match what the archive declares.
        // The oversized and mismatched entries are refused on reading, and the other two packages
        // have no such alias.
        EXPECT_EQ(store()->dataForAlias("bg_me") != nullptr, c.name == "corrupt");
    }
    // The store still loads a sound theme afterwards.
    writeFolderTheme("sound", {{"res/bg_me.png", good}});
    activateAndLoad("sound");
    EXPECT_EQ(pixelOf(store()->imageForAlias("bg_me")), kRed);
}

// ---------------------------------------------------------------------------
// What a reload does around the tables.

TEST_F(LSThemeResourceStoreTest, TheBuiltInThemeLoadsNothing) {
    writeFolderTheme("t", {{"res/bg_home.png", png(kRed)}, {"theme_config.json", bytesOf(R"({"name": "x"})")}});
    activateAndLoad("t");
    // Makes sure there was something to lose, so the checks after the switch show a real change.
    ASSERT_TRUE(store()->hasResources());
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId(kLSBuiltInThemeId));
    load();
    EXPECT_FALSE(store()->hasResources());
    EXPECT_EQ(store()->activeConfig(), nullptr);
    EXPECT_FALSE(store()->isLSXTheme());
    EXPECT_EQ(store()->imageForAlias("bg_home"), nullptr);
    // The decoded pictures of the previous theme have to go as well, not just its tables.
    EXPECT_EQ(store()->imageCache()->countForTesting(), 0u);
}

TEST_F(LSThemeResourceStoreTest, ForceLightFollowsEachNewThemeOnceAndThenTheUser) {
    // The two themes differ only in having a dark variant, which is what decides the automatic
    // setting.
    writeFolderTheme("lightOnly", {{"res/bg_home.png", png(kRed)}});
    writeFolderTheme("withDark", {{"res/bg_home.png", png(kRed)}, {"res/bg_home_dark.png", png(kBlue)}});
    LSSettings* settings = LSSettings::shared();

    activateAndLoad("lightOnly");
    EXPECT_TRUE(settings->forceLightModeEnabled());
    // The id is remembered so that the automatic choice is made once per theme and not at every
    // load.
    EXPECT_EQ(settings->forceLightLastAutoThemeId()->str(), "lightOnly");

    settings->setForceLightModeEnabled(NO);  // the user's own choice
    // The same theme again: its id equals the remembered one, so the user's NO stays, although
    // this theme would by itself turn the setting on.
    load();
    EXPECT_FALSE(settings->forceLightModeEnabled());

    activateAndLoad("withDark");
    // The switch was already off, so this shows that a theme with dark variants does not turn it
    // on; the new id below shows that the decision was made again.
    EXPECT_FALSE(settings->forceLightModeEnabled());
    EXPECT_EQ(settings->forceLightLastAutoThemeId()->str(), "withDark");

    settings->setForceLightModeEnabled(YES);
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId(kLSBuiltInThemeId));
    load();
    // The built-in theme turns the setting off even though the user had just turned it on, and
    // clears the remembered id instead of keeping "withDark".
    EXPECT_FALSE(settings->forceLightModeEnabled());
    EXPECT_EQ(settings->forceLightLastAutoThemeId()->str(), "");
}

TEST_F(LSThemeResourceStoreTest, WeuiColoursReachTheHostTableAfterTheCallersWork) {
    // This is the host's own table, changed in place. "Brand" is there to be overridden and
    // "Untouched" to show that other entries survive the merge.
    NSMutableDictionary* table = WCColorMgr::sharedInstance()->colorDic();
    table->setObject(NSStr("#000000"), "Brand");
    table->setObject(NSStr("#ABCDEF"), "Untouched");
    writeFolderTheme("t", {{"theme_config.json",
                            bytesOf(R"({"weui_colors": {"Brand": "#2DB3A3", "Link": "#7B70E0CC", "Bad": "blue", "Padded": " #A1B2C3 "}})")}});
    activateAndLoad("t");
    // Loading only queues the merge on the main queue, so at this point the table must still hold
    // the host's value.
    EXPECT_EQ(valueIn(table, "Brand"), "#000000");

    LSPlatformDrainMainQueue();
    EXPECT_EQ(valueIn(table, "Brand"), "#2DB3A3");
    // Eight digits are accepted as well as six.
    EXPECT_EQ(valueIn(table, "Link"), "#7B70E0CC");
    EXPECT_EQ(valueIn(table, "Untouched"), "#ABCDEF");
    EXPECT_EQ(table->objectForKey("Bad"), nullptr);
    // The host reads the value as it stands, so it goes in without its spaces.
    EXPECT_EQ(valueIn(table, "Padded"), "#A1B2C3");

    // Colours put into the configuration later are filtered the same way.
    store()->activeConfig()->setWeuiColors(
        NSDictionary::fromPairs({{"Brand", NSStr("#FFFFFF")}, {"Link", NSNumber::numberWithInteger(3)}}));
    // A direct call writes at once, without the queue having to be drained. "Link" is now a number
    // and is skipped, so the value from the first merge stays.
    store()->applyWeuiColorOverrides();
    EXPECT_EQ(valueIn(table, "Brand"), "#FFFFFF");
    EXPECT_EQ(valueIn(table, "Link"), "#7B70E0CC");
}

TEST_F(LSThemeResourceStoreTest, AReloadForgetsTheDefaultNameplate) {
    // Counts how often the scan really runs, which tells a remembered answer from a new one.
    int scans = 0;
    auto scan = [&]() -> Strong<NSString> {
        ++scans;
        return NSStr("lsa:plate");
    };
    EXPECT_EQ(LSDefaultNameplateRef(scan)->str(), "lsa:plate");
    // Answered from memory, so the count stays at 1.
    LSDefaultNameplateRef(scan);
    EXPECT_EQ(scans, 1);
    // The answer may have come from the previous theme, so a load has to discard it; the next
    // request scans again and the count becomes 2.
    load();
    LSDefaultNameplateRef(scan);
    EXPECT_EQ(scans, 2);
}

// ---------------------------------------------------------------------------
// Name rules.

TEST(LSThemeResourceStoreNames, SizeSuffixesStripToTheLeftmostRunOfDigits) {
    // A size is digits, "x" and digits at the end, and the first number is taken as far left as it
    // goes: "coin1240x216" gives "coin", not "coin1". Only one size is removed, so "x12x34" keeps
    // its "x", and "57x40" gives null because no name would be left.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"coin1240x216", "coin"},
        {"TableViewArrow20x20", "TableViewArrow"},
        {"ChatRoom_Bubble_Text_Sender_Green_HL57x40", "ChatRoom_Bubble_Text_Sender_Green_HL"},
        {"a1x1", "a"},
        {"x12x34", "x"},
        {"57x40", "<nil>"},
        {"abc", "<nil>"},
        {"name_x40", "<nil>"},
        {"name40x", "<nil>"},
        {"main_bg", "<nil>"},
    };
    for (const auto& [name, expected] : cases) {
        Strong<NSString> stripped = LSStripSizeSuffix(NSStringArg(name));
        // Null means that nothing was stripped; "<nil>" stands for it so the table can hold plain
        // strings.
        EXPECT_EQ(stripped ? stripped->str() : "<nil>", expected) << name;
    }
}

TEST(LSThemeResourceStoreNames, ScaleSuffixesAndExtensionsStripOnce) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"bg_chat@3x.png", "bg_chat"}, {"bg_chat.png", "bg_chat"}, {"bg_chat@2x", "bg_chat"},
        {"a@3x@2x.png", "a@3x"},       {"bg_chat", "bg_chat"},     {".hidden", ".hidden"},
        {"bg.chat.jpg", "bg.chat"},    {"bg_chat@4x.png", "bg_chat@4x"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(LSStripScaleSuffix(NSStringArg(name))->str(), expected) << name;
}

TEST(LSThemeResourceStoreNames, AHostNameIsRegisteredInEveryFormTheHostAsksFor) {
    Strong<NSMutableDictionary> table = NSMutableDictionary::dictionary();
    // Two base names, with and without the size, in six forms each (bare, "@2x" and "@3x", all
    // with and without ".png") make 12 keys.
    LSRegisterHostNameMapping(table, "TableViewArrow20x20", NSStr("ref"));
    std::set<std::string> keys;
    for (const NSDictionary::Entry& e : *table) keys.insert(static_cast<NSString*>(e.key.get())->str());
    EXPECT_EQ(keys, (std::set<std::string>{"TableViewArrow20x20", "TableViewArrow", "TableViewArrow20x20@3x",
                                           "TableViewArrow20x20@3x.png", "TableViewArrow@3x", "TableViewArrow@3x.png",
                                           "TableViewArrow20x20@2x", "TableViewArrow20x20@2x.png", "TableViewArrow@2x",
                                           "TableViewArrow@2x.png", "TableViewArrow20x20.png", "TableViewArrow.png"}));

    Strong<NSMutableDictionary> plain = NSMutableDictionary::dictionary();
    LSRegisterHostNameMapping(plain, "main_bg", NSStr("ref"));
    // With no size to strip there is one base name, hence just the six forms.
    EXPECT_EQ(plain->count(), 6u);
}

TEST(LSThemeResourceStoreNames, CategoriesFollowTheFirstMatchingRule) {
    // The order of the rules matters: "bg_chat", "bg_moments" and "bg_launch" have areas of their
    // own, and only the remaining "bg_" names become page backgrounds. An empty category means
    // that no area switch covers the alias. "toolbar_plus" shows that "bar_" counts only at the
    // start of a name.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"bg_chat", "chatBg"},     {"bg_moments", "momentsBg"}, {"bg_launch", "launch"},      {"bg_anything", "pageBg"},
        {"bar_nav_chat", "navBar"}, {"bar_tab", "tabBar"},      {"tab_me_on", "tabBar"},      {"bubble_send2", "bubble"},
        {"mask_send", "bubble"},   {"voice_2", "bubble"},       {"input_text", "chatBg"},     {"moments_more", "momentsBg"},
        {"arrow_right", ""},       {"hb_cover", ""},            {"aa_x", ""},                 {"gift_x", ""},
        {"ico_hb", ""},            {"badge_num", ""},           {"msg_tip", ""},              {"func_frame", ""},
        {"toolbar_plus", "pageBg"}, {"my_picture", "pageBg"},
    };
    for (const auto& [alias, category] : cases) EXPECT_EQ(LSResourceCategoryForName(alias), category) << alias;
}

TEST(LSThemeResourceStoreNames, EntriesAreInAFolderAtAnyDepth) {
    // The folder must be a whole path component with something after it. "resources" and "myres"
    // merely contain the name, and in "a/res" the last component is the file itself.
    const std::vector<std::tuple<std::string, std::string, bool>> cases{
        {"res/a.png", "res", true},       {"T/res/a.png", "res", true}, {"T/x/res/y/a.png", "res", true},
        {"resources/a.png", "res", false}, {"T/myres/a.png", "res", false}, {"res", "res", false},
        {"a/res", "res", false},
    };
    for (const auto& [entry, folder, inside] : cases) EXPECT_EQ(bool(LSEntryIsInFolder(entry, folder)), inside) << entry;
}

TEST(LSThemeResourceStoreNames, ContentKeysCoverEveryByte) {
    // The two strings share their first 199 bytes and their length, so a key made from the length
    // or from a leading part would not tell them apart.
    std::string a(200, 'x');
    std::string b = a;
    b.back() = 'y';
    Strong<NSString> keyA = LSContentKeyForData(NSData::dataWithString(a));
    EXPECT_NE(keyA->str(), LSContentKeyForData(NSData::dataWithString(b))->str());
    // Equal bytes in a separate object must give the same key, so it depends on the content and
    // not on the object.
    EXPECT_EQ(keyA->str(), LSContentKeyForData(NSData::dataWithString(std::string(200, 'x')))->str());
    // Appends a real zero byte; the literal "\0" would add nothing, as it reads as an empty C
    // string. The key must not stop at a zero or ignore it.
    EXPECT_NE(keyA->str(), LSContentKeyForData(NSData::dataWithString(a + std::string(1, '\0')))->str());
    EXPECT_EQ(LSContentKeyForData(nullptr), nullptr);
}

} // namespace
