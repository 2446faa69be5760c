// Installing downloaded themes and accessories against a theme server that
// serves a catalogue: which folder a download goes to (the installed one of
// its id, its name's when that is free or holds no other theme, else a
// numbered form), that every failure leaves the installed themes exactly as
// they were and takes away a folder it made, that the package, "info.json"
// and "theme_config.json" change together, and that a download cut off
// halfway leaves the earlier version working.

#include "lustrine/themecenter/ThemeAPITestSupport.h"

#include "lustrine/core/LSZipEntries.h"
#include "lustrine/themecenter/LSThemeVersions.h"
#include "platform/foundation/LSFileFaults.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <vector>

using namespace lstest;

namespace {

/// Every file below `root`, with its contents.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // Keys are paths relative to `root` and folders are entries too, so comparing two snapshots
    // also catches an empty folder left behind. A missing `root` sets `ec` in the iterator's
    // constructor and the map stays empty; a later error ends the walk at that point.
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string relative = std::filesystem::relative(it->path(), root).string();
        // The link test comes first because is_regular_file() follows links: a link to a file
        // would otherwise be recorded with its target's contents and look like an ordinary file.
        if (it->is_symlink()) files[relative] = "<link>";
        else files[relative] = it->is_regular_file() ? readFile(it->path().string()) : "<folder>";
    }
    return files;
}

std::vector<std::string> entriesOf(const std::string& folder) {
    // The names are sorted because a directory_iterator gives them in no defined order. A missing
    // folder yields an empty list, which the checks of "/elsewhere" rely on in the cases that
    // never create it.
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Fixture with two served themes. Tests that need other names or versions call serveThemes()
// again, and those that need a failing download override one reply with setReplyForId().
class ThemeInstallTest : public ThemeAPITestBase {
protected:
    void SetUp() override {
        ThemeAPITestBase::SetUp();
        // "aurora" has a configuration, a sub-theme and an accessory, so one entry serves most
        // tests. "plain" is served without a configuration, which the redownload test needs to see
        // an old "theme_config.json" removed.
        server.serveThemes({
            {.id = "aurora", .name = "Aurora", .version = "2.0.0", .author = "Lin",
             .subThemes = {{.id = "aurora.night", .name = "Aurora Night", .version = "2.0.0"}},
             .accessories = {{.id = "frame-1", .name = "金框"}}},
            {.id = "plain", .name = "Plain", .withConfig = false},
        });
    }

    LSThemeAPIClient* client() { return LSThemeAPIClient::shared(); }

    /// Downloads a theme and waits for the answer.
    void download(const std::string& themeId, Completion& result) {
        // The answer comes through the main loop, so `result` must outlive the wait. A timeout is
        // recorded with EXPECT and the caller goes on, which is why callers assert on
        // `result.error` and check the folder themselves.
        client()->downloadThemeWithId(themeId, "wx", nullptr, result.theme());
        EXPECT_TRUE(result.wait());
    }

    /// Waits for the preview that follows a download on its own, so that a
    /// snapshot taken after it holds still.
    static bool previewArrived(const std::string& folder) {
        // Returns false once kNetworkWait has passed. It asks only whether the file exists, so a
        // folder that already has a preview answers at once, and it suits folders that start
        // without one.
        return LSPlatformRunMainLoopUntil([&] { return std::filesystem::exists(folder + "/preview.png"); }, kNetworkWait);
    }

    /// The version the package of a folder names in its "theme.json".
    static std::string packageVersion(const std::string& folder) {
        // Reads the version out of the archive itself and not from "info.json", so a test can tell
        // a replaced package from a merely rewritten description. The markers in angle brackets
        // match no served version, so a broken archive shows up as a readable mismatch.
        std::unique_ptr<LSZipArchive> zip = LSZipArchive::openFile(folder + "/theme.lsx");
        if (!zip) return "<no archive>";
        std::optional<uint64_t> entry = zip->locate("theme.json");
        Strong<NSData> manifest = entry ? zip->extract(*entry) : nullptr;
        Strong<NSObject> object = manifest ? NSJSONSerialization::JSONObjectWithData(manifest) : nullptr;
        return NSTyped::stringValueFor(objc::as<NSDictionary>(object.get()), "version", "<no version>");
    }
};

} // namespace

// Each case lays out the installed folder, downloads "aurora" and checks the chosen folder from
// several sides: the path answered, the package and id found in it, and the snapshots of the
// folders that belong to others. With "someone-else" in "Aurora", for example, the answer must be
// "Aurora_2" and "Aurora" must compare equal to its earlier snapshot.
TEST_F(ThemeInstallTest, ADownloadGoesToItsIdsFolderElseAFreeOneNeverAnotherThemes) {
    struct Case {
        const char* name;
        // Runs after the clean-up and before the snapshots, so whatever it writes counts as the
        // state to be kept.
        std::function<void()> before;
        const char* folder;                  // where "aurora" is installed
        std::vector<std::string> untouched;  // folders whose files stay as they were
    };
    // The cases run from the plain name, through a folder found by id, to names held by something
    // else. Numbering starts at 2, and a folder holding only accessories does not count as taken.
    const Case cases[] = {
        {"nothing installed: the name's folder", [] {}, "Aurora", {}},
        {"installed under its name: that folder",
         [this] { installTheme("aurora", "Aurora"); }, "Aurora", {}},
        {"renamed on the server: the folder it has",
         [this] { installTheme("aurora", "Old Aurora"); }, "Old Aurora", {}},
        {"another theme under the name: a numbered folder",
         [this] { installTheme("someone-else", "Aurora"); }, "Aurora_2", {"Aurora"}},
        {"the numbered form taken too: the next one",
         [this] {
             // Both "Aurora" and "Aurora_2" now name other ids, so the search has to go on to 3
             // and may not stop at the first numbered form.
             installTheme("someone-else", "Aurora");
             writeFile(installedPath("Aurora_2") + "/info.json", R"({"theme_id":"third"})");
         },
         "Aurora_3", {"Aurora", "Aurora_2"}},
        {"an imported theme under the name: a numbered folder",
         [this] { writeFile(installedPath("Aurora") + "/theme.json", R"({"name":"Aurora"})"); },
         "Aurora_2", {"Aurora"}},
        {"only accessories under the name: that folder, accessories kept",
         [this] { writeFile(installedPath("Aurora") + "/accessories/frame-1.lsa", "kept"); },
         "Aurora", {}},
        {"a link under the name: a numbered folder, nothing written through it",
         [this] {
             // The target lies outside the installed themes and starts empty, so a single file
             // written through the link would show up there.
             std::filesystem::create_directories(m_root + "/elsewhere");
             // create_directory_symlink() does not make parent folders, and the loop has just
             // removed this one.
             std::filesystem::create_directories(installedPath());
             std::filesystem::create_directory_symlink(m_root + "/elsewhere", installedPath("Aurora"));
         },
         "Aurora_2", {"Aurora"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all() deletes a link and not what it points to, so "/elsewhere" needs its own
        // removal. The shared registry is reset after the files are gone, so that no theme of the
        // previous case is still known when this one is laid out.
        std::filesystem::remove_all(installedPath());
        std::filesystem::remove_all(m_root + "/elsewhere");
        LSThemeRegistry::resetSharedForTesting();
        c.before();
        std::map<std::string, std::map<std::string, std::string>> before;
        // Taken after the case's set-up and before the download. For the linked "Aurora" the walk
        // goes through the link and sees the empty target.
        for (const std::string& f : c.untouched) before[f] = snapshot(installedPath(f));

        Completion result;
        download("aurora", result);
        ASSERT_FALSE(result.error) << describe(result.error);
        const std::string folder = installedPath(c.folder);
        // A successful download answers with the full path of the folder it used, not with its
        // name.
        EXPECT_EQ(result.text->str(), folder);
        // The next case starts afresh: this one's preview must not land in it.
        ASSERT_TRUE(previewArrived(folder));
        EXPECT_EQ(packageVersion(folder), "2.0.0");
        EXPECT_EQ(NSTyped::stringValueFor(readJSONFile(folder + "/info.json"), "theme_id", ""), "aurora");
        for (const std::string& f : c.untouched) EXPECT_EQ(snapshot(installedPath(f)), before[f]) << f;
        EXPECT_TRUE(entriesOf(m_root + "/elsewhere").empty());
        // Only one folder names the theme.
        int named = 0;
        // The checks above look at one folder. This count also finds a second copy: a theme kept
        // in "Old Aurora" and installed again in "Aurora" would give 2.
        for (const std::string& entry : entriesOf(installedPath())) {
            if (NSTyped::stringValueFor(readJSONFile(installedPath(entry) + "/info.json"), "theme_id", "") == "aurora") ++named;
        }
        EXPECT_EQ(named, 1);
    }
}

// "?" and "*" both turn into "_", so both names ask for "Spring_". The first download gets it; the
// second finds it held by "spring-1" and takes "Spring_" plus "_2", which is "Spring__2". The ids
// in "info.json" show which theme went where.
TEST_F(ThemeInstallTest, TwoThemesWhoseNamesMakeOneFolderNameKeepTheirOwnFolders) {
    server.serveThemes({{.id = "spring-1", .name = "Spring?"}, {.id = "spring-2", .name = "Spring*"}});
    Completion first;
    download("spring-1", first);
    Completion second;
    download("spring-2", second);
    ASSERT_FALSE(first.error) << describe(first.error);
    ASSERT_FALSE(second.error) << describe(second.error);
    EXPECT_EQ(first.text->str(), installedPath("Spring_"));
    EXPECT_EQ(second.text->str(), installedPath("Spring__2"));
    EXPECT_EQ(NSTyped::stringValueFor(readJSONFile(installedPath("Spring_") + "/info.json"), "theme_id", ""), "spring-1");
    EXPECT_EQ(NSTyped::stringValueFor(readJSONFile(installedPath("Spring__2") + "/info.json"), "theme_id", ""), "spring-2");
    // A second download of the first goes back to its own folder.
    Completion again;
    // The folder is found by its id here. Going by the name alone would be ambiguous, since
    // "Spring_" is what either name gives.
    download("spring-1", again);
    ASSERT_FALSE(again.error) << describe(again.error);
    EXPECT_EQ(again.text->str(), installedPath("Spring_"));
    // Exactly two folders: the repeated download has not made a "Spring__3".
    EXPECT_EQ(entriesOf(installedPath()), (std::vector<std::string>{"Spring_", "Spring__2"}));
}

// Nine failures are run twice, once over an installed version and once with the theme absent, and
// each must leave the whole folder equal to its snapshot. The first five fail by what the server
// sends, the last four by a write that fails on disk.
TEST_F(ThemeInstallTest, EveryFailedInstallationLeavesTheInstalledThemesAsTheyWere) {
    // A complete package, shared by the case that is cut off and those with a write fault, so that
    // nothing in its contents can be the reason they fail.
    const Reply package = Reply::bytes(ThemeServer::packageFor("aurora", "Aurora", "2.0.0"));
    struct Case {
        const char* name;
        Reply reply;         // the package's reply
        const char* faulty;  // under the installed-themes folder; "" for none
        // 0 means not checked: for a cut connection any error will do. The write faults expect
        // NSFileWriteOutOfSpaceError, so the disk's own error has to reach the caller.
        NSInteger code;
        const char* message;  // "" not checked
    };
    // The status decides before the body does: the 404 carries the message "gone", yet the error
    // expected is the one built from the status. With status 200 the body itself must prove to be
    // an archive; an HTML page and a bare ZIP signature both give code -1 and the same text.
    const Case cases[] = {
        {"404", Reply::json(404, R"({"code":0,"msg":"gone"})"), "", 404, "服务器错误 (404)"},
        {"500 page", Reply::text(500, "<html>oops</html>", "text/html"), "", 500, "服务器错误 (500)"},
        {"200 with an HTML page", Reply::text(200, "<html>maintenance</html>", "text/html"), "", -1, "主题包无效"},
        {"200 with a ZIP signature and nothing after", Reply::bytes(std::string("PK\x03\x04 broken", 11)), "", -1,
         "主题包无效"},
        {"cut off halfway", package.closingMidBody(), "", 0, ""},
        {"info.json cannot be written", package, "/Aurora/info.json", NSFileWriteOutOfSpaceError, ""},
        {"theme_config.json cannot be written", package, "/Aurora/theme_config.json", NSFileWriteOutOfSpaceError, ""},
        {"the package cannot be replaced", package, "/Aurora/theme.lsx", NSFileWriteOutOfSpaceError, ""},
        {"the theme's folder is full", package, "/Aurora", NSFileWriteOutOfSpaceError, ""},
    };
    // Over an installed theme the earlier files have to come through; for a new theme the folder
    // made for it has to disappear again.
    for (bool installed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(installed ? "over the installed theme / " : "a new theme / ") + c.name);
            std::filesystem::remove_all(installedPath());
            std::filesystem::create_directories(installedPath());
            if (installed) {
                // The installed theme has an earlier form of each file a download replaces, with
                // contents unlike the new ones, so even a single replaced file changes the
                // snapshot. The preview and the accessory are there to show that a failure does
                // not cost the theme its other files.
                installTheme("aurora", "Aurora", R"(,"weui_colors":{"BW_0":"#000000"})", R"({"old":1})");
                writeFile(installedPath("Aurora") + "/theme.lsx", ThemeServer::packageFor("aurora", "Aurora", "1.0.0"));
                writeFile(installedPath("Aurora") + "/preview.png", "earlier preview");
                writeFile(installedPath("Aurora") + "/accessories/frame-1.lsa", "earlier accessory");
            } else {
                // The rounds before this one had "aurora" installed, and its files were deleted
                // behind the registry's back. Without the reset the theme might still be taken for
                // an installed one.
                LSThemeRegistry::resetSharedForTesting();
            }
            // A neighbour in the same snapshot, so a failure that cleans up too much is caught as
            // well.
            writeFile(installedPath("Other") + "/info.json", R"({"theme_id":"other"})");
            writeFile(installedPath("Other") + "/theme.lsx", "other package");
            const auto before = snapshot(installedPath());

            server.setReplyForId(Endpoint::Package, "aurora", c.reply);
            Completion result;
            {
                // The fault exists only inside these braces. It must be in place before the
                // request starts and last until the answer has come, because the files are written
                // while wait() runs; it must be gone before the next round sets up its own files.
                // An empty `faulty` starts with the terminating zero and makes no fault.
                std::unique_ptr<LSScopedFileWriteFailure> fault;
                if (*c.faulty) fault = std::make_unique<LSScopedFileWriteFailure>(installedPath() + c.faulty);
                client()->downloadThemeWithId("aurora", "wx", nullptr, result.theme());
                ASSERT_TRUE(result.wait());
            }
            ASSERT_TRUE(result.error) << "a failed installation answered as done";
            if (c.code) {
                EXPECT_EQ(result.error->code(), c.code) << describe(result.error);
            }
            if (*c.message) {
                EXPECT_EQ(result.error->localizedDescription()->str(), c.message);
            }
            // A failed download carries neither a folder nor a configuration, so a caller cannot
            // mistake it for a finished one.
            EXPECT_FALSE(result.text);
            EXPECT_FALSE(result.value);
            // Comparing the whole tree covers the mixed states too, such as a new "info.json"
            // beside the old package when only the last write failed.
            EXPECT_EQ(snapshot(installedPath()), before) << "an installed file changed, or one was left behind";
            // A failure must also take the download off the pending list.
            EXPECT_EQ(client()->pendingDownloadCountForTesting(), 0u);
        }
    }
}

TEST_F(ThemeInstallTest, ARedownloadReplacesItsFilesAndDropsAConfigurationTheServerNoLongerSends) {
    // The theme starts with a configuration and an additional field in "info.json", neither of
    // which the server sends for "plain".
    const std::string folder = installTheme("plain", "Plain", R"(,"weui_colors":{"BW_0":"#000000"})", R"({"old":1})");
    writeFile(folder + "/accessories/frame-1.lsa", "kept");
    Completion result;
    download("plain", result);
    ASSERT_FALSE(result.error) << describe(result.error);
    EXPECT_EQ(result.text->str(), folder);
    EXPECT_FALSE(result.value) << "no configuration";
    EXPECT_FALSE(std::filesystem::exists(folder + "/theme_config.json")) << "the old configuration would load with the new package";
    EXPECT_EQ(readFile(folder + "/accessories/frame-1.lsa"), "kept");
    // The whole object is compared, so "weui_colors" must be gone: the file is written anew and
    // not merged into the old one. The author comes out as an empty string, since "plain" is
    // served without one.
    EXPECT_TRUE(readJSONFile(folder + "/info.json")->isEqual(
        parseJSON(R"({"theme_id":"plain","name":"Plain","author":"","version":"1.0.0"})")));

    // With a configuration it is written in place of the old one.
    installTheme("aurora", "Aurora", "", R"({"old":1})");
    Completion configured;
    download("aurora", configured);
    ASSERT_FALSE(configured.error) << describe(configured.error);
    // Equality again covers the whole object, so the old key "old" may not survive beside the new
    // ones.
    EXPECT_TRUE(readJSONFile(installedPath("Aurora") + "/theme_config.json")
                    ->isEqual(parseJSON(R"({"author":"Lin","version":"2.0.0"})")));
}

TEST_F(ThemeInstallTest, ADownloadCutOffHalfwayLeavesNoPartialThemeAndTheEarlierVersionWorks) {
    // Version 1 is installed from the server as a person would.
    server.serveThemes({{.id = "aurora", .name = "Aurora", .version = "1.0.0"}});
    Completion first;
    download("aurora", first);
    ASSERT_FALSE(first.error) << describe(first.error);
    const std::string folder = installedPath("Aurora");
    ASSERT_TRUE(previewArrived(folder));
    const auto installed = snapshot(installedPath());

    // Version 2's package: its length announced, half sent, the connection closed.
    server.serveThemes({{.id = "aurora", .name = "Aurora", .version = "2.0.0"}});
    // Only the package's reply is replaced. The catalogue already announces 2.0.0, so the failure
    // falls after the new version is known, when writing it down too early would do harm.
    server.setReplyForId(Endpoint::Package, "aurora",
                         Reply::bytes(ThemeServer::packageFor("aurora", "Aurora", "2.0.0")).closingMidBody());
    std::vector<double> progress;
    Completion cut;
    client()->downloadThemeWithId("aurora", "wx", [&](double p) { progress.push_back(p); }, cut.theme());
    ASSERT_TRUE(cut.wait());
    // The progress block holds `progress` by reference. Draining the queue lets calls already
    // posted arrive before the values are read.
    LSPlatformDrainMainQueue();
    ASSERT_TRUE(cut.error) << "half a package answered as installed";
    EXPECT_FALSE(progress.empty()) << "it was under way";
    // Half of the body arrived, so the last value must stay short of 1.0.
    EXPECT_LT(progress.back(), 1.0);
    EXPECT_EQ(snapshot(installedPath()), installed) << "no partial theme, nothing staged left behind";

    // The earlier version is still the theme the registry lists and reads.
    LSThemeRegistry::resetSharedForTesting();
    // The registry has just been reset, so this answer cannot come from what it knew before the
    // broken download.
    Strong<LSThemeInfo> listed = LSThemeRegistry::shared()->themeForId("aurora");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->themeId()->str(), "aurora");
    EXPECT_EQ(listed->version()->str(), "1.0.0");
    // The package and the scan are asked separately because they can disagree. If "info.json"
    // already said 2.0.0 over the old package, the update rule would compare 2.0.0 with 2.0.0 and
    // offer no update.
    EXPECT_EQ(packageVersion(folder), "1.0.0");
    EXPECT_EQ(LSScanInstalledThemes(installedPath()).versions["aurora"], "1.0.0");

    // Once the server sends it whole, version 2 takes its place.
    server.setReplyForId(Endpoint::Package, "aurora", Reply::bytes(ThemeServer::packageFor("aurora", "Aurora", "2.0.0")));
    // The same id is asked for again without any clean-up, so the broken attempt may leave nothing
    // that blocks a retry.
    Completion whole;
    download("aurora", whole);
    ASSERT_FALSE(whole.error) << describe(whole.error);
    EXPECT_EQ(packageVersion(folder), "2.0.0");
}

// A sub-theme is requested by its own id and gets a folder from its own name beside the parent's,
// not inside it. The parent need not be installed; "parent_theme_id" is what ties the two
// together.
TEST_F(ThemeInstallTest, SubThemesInstallWithTheirParentNamed) {
    Completion result;
    download("aurora.night", result);
    ASSERT_FALSE(result.error) << describe(result.error);
    const std::string folder = installedPath("Aurora Night");
    EXPECT_EQ(result.text->str(), folder);
    EXPECT_EQ(NSTyped::stringValueFor(readJSONFile(folder + "/info.json"), "parent_theme_id", ""), "aurora");
    EXPECT_EQ(packageVersion(folder), "2.0.0");
}

TEST_F(ThemeInstallTest, AccessoriesGoToTheirThemesFolderAndOnlyPicturesOrArchivesAreStored) {
    // Another theme holds the folder the name gives: the accessory does not go there.
    installTheme("someone-else", "Aurora");
    // Taken before the accessory is stored, to show that the folder of the other theme stays
    // untouched.
    const auto others = snapshot(installedPath("Aurora"));
    Completion stored;
    // The theme is not installed yet, so its id finds no folder and the name has to serve.
    // "Aurora" belongs to "someone-else", which leads to "Aurora_2".
    client()->downloadAccessory("frame-1", "aurora", "Aurora", stored.path());
    ASSERT_TRUE(stored.wait());
    ASSERT_FALSE(stored.error) << describe(stored.error);
    EXPECT_EQ(stored.text->str(), installedPath("Aurora_2") + "/accessories/frame-1.lsa");
    EXPECT_EQ(readFile(stored.text->str()), ThemeServer::accessoryBytes());
    EXPECT_EQ(snapshot(installedPath("Aurora")), others);
    // The theme downloaded later joins its accessories.
    Completion theme;
    // The name "Aurora" is still taken, and "Aurora_2" holds accessories but no other theme. The
    // download must therefore settle there and not move on to "Aurora_3".
    download("aurora", theme);
    ASSERT_FALSE(theme.error) << describe(theme.error);
    EXPECT_EQ(theme.text->str(), installedPath("Aurora_2"));
    // The cases below take snapshots of the whole installed folder; a preview arriving late would
    // look like a change made by one of them.
    ASSERT_TRUE(previewArrived(installedPath("Aurora_2")));

    struct Case {
        const char* name;
        Reply reply;
        const char* faulty;  // under the installed-themes folder
        NSInteger code;
    };
    // The 404 carries a picture that would be stored with status 200, so it shows that the status
    // counts even when the contents are acceptable. A code of 0 is again not checked.
    const Case cases[] = {
        {"an HTML page with status 200", Reply::text(200, "<html>no</html>", "text/html"), "", -1},
        {"a 404 with a picture", [] {
             Reply r = Reply::bytes(ThemeServer::accessoryBytes());
             r.status = 404;
             return r;
         }(), "", 404},
        {"cut off halfway", Reply::bytes(ThemeServer::packageBytes()).closingMidBody(), "", 0},
        {"the folder cannot take it", Reply::bytes(ThemeServer::accessoryBytes()), "/Fresh/accessories", NSFileWriteOutOfSpaceError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = snapshot(installedPath());
        server.setReplyForId(Endpoint::AccessoryFile, "frame-1", c.reply);
        Completion result;
        {
            // The faulty path does not exist yet at this point. It lies inside the folder the
            // download makes for itself, so the failure comes after "Fresh" has been started.
            std::unique_ptr<LSScopedFileWriteFailure> fault;
            if (*c.faulty) fault = std::make_unique<LSScopedFileWriteFailure>(installedPath() + c.faulty);
            // "Fresh" is installed nowhere: its folder is made for the file
            // and must go again when the file cannot be stored.
            client()->downloadAccessory("frame-1", "fresh", "Fresh", result.path());
            ASSERT_TRUE(result.wait());
        }
        ASSERT_TRUE(result.error) << "nothing stored, yet answered as installed";
        if (c.code) {
                EXPECT_EQ(result.error->code(), c.code) << describe(result.error);
            }
        EXPECT_FALSE(result.text);
        // Folders are part of a snapshot, so an empty "Fresh" or "Fresh/accessories" left behind
        // is enough to fail here.
        EXPECT_EQ(snapshot(installedPath()), before);
    }
}
