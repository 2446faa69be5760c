/*
 * Imports theme packages from folders and zip archives and checks what ends up on disk, what the
 * registry lists and which error is reported. Each test builds its packages under the fixture's
 * source folder, imports them through the shared registry, and compares snapshots of the installed
 * folder with the expected tree. Refused imports must leave the installed themes as they were, and
 * the working folder has to be empty after success and failure alike. The registry and the archive
 * limits are shared within the process, so limits changed by a test are cleared in TearDown. A
 * parameterised suite runs malformed archives against an already installed copy of the same theme.
 */
#include "lustrine/core/LSThemeImport.h"

#include "lustrine/core/LSThemeRegistry.h"
#include "LSThemeTestSupport.h"
#include "support/HostileJSON.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace lstest;

namespace {

/// The repository's sample themes; LUSTRINE_FIXTURES is tests/fixtures.
const std::string kExamples = std::string(LUSTRINE_FIXTURES) + "/../../examples/themes";

// Keeps packages under m_root/src, apart from the themes folder, so that the source of an import
// and its result can be compared as two separate trees.
class LSThemeImportTest : public ThemeTest {
protected:
    // Runs even when a test stops early at an ASSERT. Without the reset, the small limits of one
    // parameterised case would still apply to the imports of the next test.
    void TearDown() override {
        LSSetThemeImportLimitsForTesting(nullptr);
        ThemeTest::TearDown();
    }

    /// A place outside the themes folder for the packages a test builds.
    std::string source(const std::string& name) const { return m_root + "/src/" + name; }

    // Writes the archive to disk and returns its full path, ready for importCode. The extension in
    // name matters, because the import decides by it whether a file is an archive.
    std::string zipAt(const std::string& name, const std::vector<ZipItem>& items) const {
        writeBytes(source(name), makeZip(items));
        return source(name);
    }

    static Strong<NSURL> fileURL(const std::string& path) { return NSURL::fileURLWithPath(path); }

    /// Imports and answers the error code, 0 on success.
    static NSInteger importCode(const std::string& path, Strong<NSError>* errorOut = nullptr) {
        // Also checks the contract between result and error: success must leave the error nil and
        // failure must set it. A failure without an error gives -1, which matches no expected
        // code, so the calling test fails as well.
        Strong<NSError> error;
        BOOL ok = registry()->importFromURL(fileURL(path), &error);
        if (errorOut) *errorOut = error;
        if (ok) {
            EXPECT_EQ(error, nullptr);
            return 0;
        }
        EXPECT_NE(error, nullptr);
        return error ? error->code() : -1;
    }

    /// Every file of the container named "escape…", wherever it landed.
    std::vector<std::string> escapedFiles() const {
        std::vector<std::string> found;
        // Looks at the last path component throughout m_root, the installed themes and the sources
        // included. Entries that must not reach the disk are therefore named "escape…", and no
        // package file a test creates itself may begin with that word.
        for (const auto& [rel, what] : snapshot(m_root)) {
            if (fs::path(rel).filename().string().starts_with("escape")) found.push_back(rel);
        }
        return found;
    }

    /// Every import leaves the working folder as it found it: empty.
    static void expectNoLeftovers() { EXPECT_TRUE(entries(LSThemeTempPath()->str()).empty()); }
};

// The id and the name differ on purpose: the installed folder is expected under "t.imp", so a
// folder called "Imported" would show that the wrong field was used.
const std::string kManifest = json({{"themeId", "t.imp"}, {"name", "Imported"}, {"version", "2"}});

// --- from a folder

TEST_F(LSThemeImportTest, AFolderIsCopiedUnderItsIdAndListed) {
    makeManifestTheme(source("Chosen"), kManifest);
    writeFile(source("Chosen/res/deep/x.png"), "x");
    ASSERT_EQ(importCode(source("Chosen")), 0);

    // The snapshots hold relative paths with their contents, so one comparison finds files that
    // are missing, added or changed at any depth.
    EXPECT_EQ(snapshot(installed("t.imp")), snapshot(source("Chosen")));
    EXPECT_TRUE(fs::exists(source("Chosen/theme.json"))) << "the source stays";
    Strong<LSThemeInfo> info = registry()->themeForId("t.imp");
    EXPECT_EQ(info->rootPath()->str(), installed("t.imp"));
    EXPECT_EQ(info->version()->str(), "2");
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), "") << "importing does not activate";
    expectNoLeftovers();
}

TEST_F(LSThemeImportTest, TheRootIsTheFolderOrOneOfItsChildren) {
    struct Row {
        std::vector<std::string> manifests;  // paths of manifests below the chosen folder
        const char* root;                    // expected root, relative; nullptr: none
    };
    // The chosen folder itself comes first, then its direct children in name order: "A" is taken
    // before "B" although it has the other kind of manifest. Hidden folders are passed over, and a
    // manifest two levels down is not found.
    const std::vector<Row> rows = {
        {{"theme.json"}, ""},
        {{"config.json"}, ""},
        {{"B/theme.json", "A/config.json"}, "A"},
        {{".hidden/theme.json", "z/theme.json"}, "z"},
        {{"one/two/theme.json"}, nullptr},
        {{}, nullptr},
    };
    int n = 0;
    for (const Row& row : rows) {
        // Each row gets a folder of its own; a manifest left by an earlier row would otherwise be
        // found again.
        const std::string base = source("root" + std::to_string(n++));
        // Needed for the row without manifests, where no writeFile call would create the folder.
        fs::create_directories(base);
        for (const std::string& manifest : row.manifests) writeFile(base + "/" + manifest, kManifest);
        Strong<NSString> root = LSFindThemeRoot(base);
        if (!row.root) {
            EXPECT_EQ(root, nullptr) << base;
        } else {
            ASSERT_NE(root, nullptr) << base;
            // An empty root in the table means the chosen folder itself, for which no slash may be
            // appended.
            EXPECT_EQ(root->str(), *row.root ? base + "/" + row.root : base);
        }
    }
    // A link to a folder with a manifest is not followed.
    makeManifestTheme(source("target"), kManifest);
    fs::create_directories(source("linked"));
    fs::create_directory_symlink(source("target"), source("linked/a"));
    EXPECT_EQ(LSFindThemeRoot(source("linked")), nullptr);
}

TEST_F(LSThemeImportTest, LinksInAChosenFolderAreLeftBehind) {
    // Three kinds of link are tried: to a file, to a folder and to nothing. None of them may fail
    // the import, not even the dangling one; they are just not copied.
    makeManifestTheme(source("T"), kManifest);
    writeFile(m_root + "/secret/key.txt", "secret");
    fs::create_symlink(m_root + "/secret/key.txt", source("T/res/key.png"));
    fs::create_directory_symlink(m_root + "/secret", source("T/res/dir"));
    fs::create_symlink(m_root + "/missing", source("T/dangling"));
    ASSERT_EQ(importCode(source("T")), 0);

    // The whole tree is compared, so neither a link nor the content behind it can have come along
    // under any name.
    auto copied = snapshot(installed("t.imp"));
    EXPECT_EQ(copied, (std::map<std::string, std::string>{
                          {"res", "<dir>"}, {"res/bg_chat.png", "png:" + source("T")}, {"theme.json", kManifest}}));
}

// --- from an archive

TEST_F(LSThemeImportTest, ArchivesUnpackWithTheirTopFolderAsRoot) {
    struct Row {
        const char* file;
        std::vector<ZipItem> items;
        const char* expectedFile;  // a file the installed theme must hold
    };
    // The extension is matched without regard to case, and backslashes in entry names separate
    // folders. In the third row x\res\c.png becomes res/c.png below the theme. The __MACOSX folder
    // beside the theme does not count as a root, but one inside the theme is ordinary content and
    // has to be installed.
    const std::vector<Row> rows = {
        {"top.zip", {folder("MyTheme/"), file("MyTheme/theme.json", kManifest), file("MyTheme/res/a.png", "a")}, "res/a.png"},
        {"flat.ZIP", {file("theme.json", kManifest), file("res/b.png", "b")}, "res/b.png"},
        {"THEME.ZIP", {file("x\\theme.json", kManifest), file("x\\res\\c.png", "c")}, "res/c.png"},
        {"mac.zip", {file("__MACOSX/._theme.json", "junk"), file("T/theme.json", kManifest), file("T/d.png", "d"),
                     file("T/__MACOSX/e.png", "e")}, "__MACOSX/e.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        ASSERT_EQ(importCode(zipAt(row.file, row.items)), 0);
        EXPECT_TRUE(fs::exists(installed("t.imp/theme.json")));
        EXPECT_TRUE(fs::exists(installed(std::string("t.imp/") + row.expectedFile)));
        // The four archives carry the same id, so each import replaces the one before and a single
        // folder remains.
        EXPECT_EQ(entries(installedPath()), (std::vector<std::string>{"t.imp"}));
        expectNoLeftovers();
    }
}

TEST_F(LSThemeImportTest, LinkEntriesBecomePlainFiles) {
    // In a zip archive a link is an entry whose data is the path it points to. The import writes
    // that data into an ordinary file, so nothing on disk refers to the target.
    ASSERT_EQ(importCode(zipAt("link.zip", {file("theme.json", kManifest), linkEntry("res/escape_link", "/etc/passwd")})), 0);
    const std::string unpacked = installed("t.imp/res/escape_link");
    // symlink_status looks at the path itself; a plain status call would follow a link and report
    // on its target.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(unpacked)));
    EXPECT_EQ(readFile(unpacked), "/etc/passwd");
}

// --- errors

TEST_F(LSThemeImportTest, EveryRefusalHasItsCodeAndMessage) {
    writeFile(source("theme.txt"), kManifest);
    writeFile(source("plain.zip"), "this is not an archive");
    std::vector<uint8_t> whole = makeZip({file("theme.json", kManifest), file("res/a.png", std::string(4000, 'a'))});
    // A zip file has its directory at the end, so the first half alone cannot be opened and fails
    // with 2001 before any entry is unpacked.
    writeBytes(source("truncated.zip"), std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
    const std::string deep = zipAt("deep.zip", {file("a/b/theme.json", kManifest)});
    const std::string nameless = zipAt("nameless.zip", {file("theme.json", json({{"themeId", "t.x"}}))});
    const std::string broken = zipAt("broken.zip", {file("theme.json", "{\"themeId\": \"t.imp\", \"name\": ")});
    // An id of blanks and dots leaves nothing that could name a folder.
    const std::string dots = zipAt("dots.zip", {file("theme.json", json({{"themeId", " ... "}, {"name", "N"}}))});
    const std::string reserved = zipAt("reserved.zip", {file("theme.json", json({{"themeId", "Temp"}, {"name", "N"}}))});
    const std::string builtInId =
        zipAt("builtin-id.zip", {file("theme.json", json({{"themeId", "lustrine.default"}, {"name", "N"}}))});
    // This config.json has no id. It is refused for the same reason as the archive before it, so
    // the name takes the place of the id and must not be the built-in one either.
    const std::string builtInName = zipAt("builtin-name.zip", {file("config.json", json({{"name", "lustrine.default"}}))});
    // The order of the entries matters: "res" is unpacked as a file first, and then "res/a.png"
    // would need a folder at the same place.
    const std::string blocked = zipAt("blocked.zip", {file("theme.json", kManifest), file("res", "a file"), file("res/a.png", "a")});
    const std::string damaged = source("damaged.zip");
    writeBytes(damaged, withDamagedData(makeZip({file("theme.json", kManifest), file("res/a.png", std::string(3000, 'a'))}), "res/a.png"));

    struct Row {
        std::string what;
        // Builds the URL when the row is run. The lambdas capture the paths above by reference,
        // which outlive the table, and "no URL" returns a null one.
        std::function<Strong<NSURL>()> url;
        NSInteger code;
        std::string message;
    };
    // For local files the extension is judged before existence: missing.txt gives 3011 for its
    // type, while missing.zip gets as far as being opened and gives 2001. Codes from 3010 on
    // concern the choice of the source and the theme in it; 2001 and 2004 come from opening and
    // unpacking the archive, and 2004 names the entry that failed.
    const std::vector<Row> rows = {
        {"web address", [] { return NSURL::URLWithString("https://example.com/theme.zip"); }, 3010, "只能导入本地文件"},
        {"no URL", [] { return Strong<NSURL>(); }, 3010, "只能导入本地文件"},
        {"other extension", [&] { return fileURL(source("theme.txt")); }, 3011, "仅支持 zip 或文件夹"},
        {"missing file", [&] { return fileURL(source("missing.txt")); }, 3011, "仅支持 zip 或文件夹"},
        {"missing archive", [&] { return fileURL(source("missing.zip")); }, 2001, "无法读取 zip"},
        {"not an archive", [&] { return fileURL(source("plain.zip")); }, 2001, "无法读取 zip"},
        {"truncated archive", [&] { return fileURL(source("truncated.zip")); }, 2001, "无法读取 zip"},
        {"manifest two folders deep", [&] { return fileURL(deep); }, 3012, "主题包缺少配置文件"},
        {"manifest without name", [&] { return fileURL(nameless); }, 3013, "主题包无效"},
        {"manifest that is no JSON", [&] { return fileURL(broken); }, 3013, "主题包无效"},
        {"id without a usable folder name", [&] { return fileURL(dots); }, 3013, "主题包无效"},
        {"id naming a folder of the system", [&] { return fileURL(reserved); }, 3013, "主题包无效"},
        {"the built-in theme's id", [&] { return fileURL(builtInId); }, 3013, "主题包无效: 主题 ID 与默认主题相同"},
        {"the built-in theme's id as name", [&] { return fileURL(builtInName); }, 3013, "主题包无效: 主题 ID 与默认主题相同"},
        {"entry below a file", [&] { return fileURL(blocked); }, 2004, "解压失败: res/a.png"},
        {"damaged data", [&] { return fileURL(damaged); }, 2004, "解压失败: res/a.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Strong<NSError> error;
        EXPECT_FALSE(registry()->importFromURL(row.url(), &error));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->domain()->str(), "com.lustrine");
        EXPECT_EQ(error->code(), row.code);
        EXPECT_EQ(error->localizedDescription()->str(), row.message);
        // Checked after every row, so one row's leftovers cannot be put down to a later row.
        EXPECT_TRUE(entries(installedPath()).empty());
        expectNoLeftovers();
    }
}

TEST_F(LSThemeImportTest, AFolderThatCannotBeCopiedPassesTheFileError) {
    makeManifestTheme(source("T"), kManifest);
    writeFile(source("T/res/locked.png"), "locked");
    fs::permissions(source("T/res/locked.png"), fs::perms::none);
    openToEveryone();
    // Set once more after openToEveryone, so the file ends up without any permission whatever that
    // call has changed.
    fs::permissions(source("T/res/locked.png"), fs::perms::none);
    // Root can read a file whatever its mode, so the import has to run with ordinary permissions.
    // The lambda returns the first problem as text and an empty string when there is none; no
    // value at all means that permissions could not be dropped, and the test is skipped.
    std::optional<std::string> problem = runWithPermissions([&]() -> std::string {
        Strong<NSError> error;
        if (registry()->importFromURL(fileURL(source("T")), &error)) return "answered YES";
        // A copy error is passed on as it came. An error in the project's own domain would hide
        // which file operation failed.
        if (!error || error->domain()->isEqualToString("com.lustrine")) return "not the file manager's error";
        if (!entries(installedPath()).empty()) return "something was installed";
        if (!entries(LSThemeTempPath()->str()).empty()) return "the work folder stayed";
        return "";
    });
    if (!problem) GTEST_SKIP() << "cannot run without root's permissions here";
    EXPECT_EQ(*problem, "");
}

TEST_F(LSThemeImportTest, AFolderHoldingTheWorkFolderIsNotCopiedIntoItself) {
    makeManifestTheme(LSDocumentsPath()->str(), kManifest);
    // Both folders are refused with an error from outside the project's own domain. The test puts
    // no manifest into the themes folder itself, so a search for the theme root would have ended
    // in 3012 there; the copy is refused before that.
    for (const std::string& chosen : {LSDocumentsPath()->str(), LSThemesPath()->str()}) {
        Strong<NSError> error;
        EXPECT_FALSE(registry()->importFromURL(fileURL(chosen), &error)) << chosen;
        ASSERT_NE(error, nullptr);
        EXPECT_FALSE(error->domain()->isEqualToString("com.lustrine"));
        EXPECT_TRUE(entries(installedPath()).empty());
        expectNoLeftovers();
    }
}

// --- hostile archives

TEST_F(LSThemeImportTest, EntryNamesAreRebuiltFromCleanComponents) {
    struct Row {
        std::string name;
        // The relative path to write to, or no value when the entry has to be skipped.
        std::optional<std::string> path;
    };
    // One leading and one trailing separator are dropped, and backslashes become slashes. Names
    // with an empty, "." or ".." component are refused and not shortened, so "a/../../b" has no
    // result at all; dots within a longer component, as in "a..b/..c", are fine. Drive prefixes
    // and zero bytes are refused too. The longest name accepted is 510 bytes.
    const std::vector<Row> rows = {
        {"a/b.png", "a/b.png"},
        {"a\\b\\c.png", "a/b/c.png"},
        {"/abs/x", "abs/x"},
        {"\\abs\\x", "abs/x"},
        {"dir/", "dir"},
        {"中文/图.png", "中文/图.png"},
        {"a..b/..c", "a..b/..c"},
        {"", std::nullopt},
        {"/", std::nullopt},
        {"//x", std::nullopt},
        {"a//b", std::nullopt},
        {"./a", std::nullopt},
        {"a/./b", std::nullopt},
        {"../x", std::nullopt},
        {"a/../../b", std::nullopt},
        {"a\\..\\..\\b", std::nullopt},
        {"a/..", std::nullopt},
        {"C:\\x", std::nullopt},
        {"c:/x", std::nullopt},
        {"C:", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {std::string(510, 'n'), std::string(510, 'n')},
        {std::string(511, 'n'), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LSSafeZipEntryPath(row.name), row.path) << row.name;
    }
}

TEST_F(LSThemeImportTest, EscapingEntriesAreWrittenNowhere) {
    // Seven entries have names that LSSafeZipEntryPath refuses; the seventh does so by length,
    // with 600 characters before its slash. They are skipped one by one and do not fail the
    // import, so the theme is still installed with the remaining files. The absolute name loses
    // its leading slash and lands inside the theme.
    const std::string archive = zipAt("hostile-names.zip", {
        file("theme.json", kManifest),
        file("../escape1", "1"),
        file("a/../../escape2", "2"),
        file("a\\..\\..\\escape3", "3"),
        file("C:\\escape4", "4"),
        file("./escape5", "5"),
        file("x//escape6", "6"),
        file(std::string(600, 'd') + "/escape7", "7"),
        file("/abs/kept.png", "kept"),
        file("res/ok.png", "ok"),
    });
    ASSERT_EQ(importCode(archive), 0);
    EXPECT_EQ(escapedFiles(), std::vector<std::string>{});
    EXPECT_EQ(snapshot(installed("t.imp")), (std::map<std::string, std::string>{{"abs", "<dir>"},
                                                                                   {"abs/kept.png", "kept"},
                                                                                   {"res", "<dir>"},
                                                                                   {"res/ok.png", "ok"},
                                                                                   {"theme.json", kManifest}}));
}

/// A hostile archive against an installed older copy of the same theme and
/// an unrelated theme: the import fails and the installed folder is exactly
/// as it was.
struct HostileCase {
    const char* what;
    // A function and not the bytes themselves, so an archive is built when its case runs and not
    // when the suite is registered. One case needs more than kLSZipMaxEntryBytes of data.
    std::function<std::vector<uint8_t>()> bytes;
    NSInteger code;
    // Limits for this case alone; without a value the import keeps its normal ones.
    std::optional<LSZipLimits> limits;
};

// GoogleTest finds this by its name and uses it to show the parameter in messages; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

// Adds the parameter to the fixture and inherits its TearDown, which clears the limits a case has
// set.
class LSThemeImportHostileTest : public LSThemeImportTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(LSThemeImportHostileTest, FailsAndLeavesTheInstalledThemesAlone) {
    // The installed copy has the id that the archives use, so a replacement begun too early would
    // change or remove it.
    makeManifestTheme(installed("t.imp"), json({{"themeId", "t.imp"}, {"name", "Old"}}));
    makeManifestTheme(installed("other"), json({{"themeId", "t.other"}, {"name", "Other"}}));
    registry()->reload();
    // Taken after reload, because reload may itself rename theme folders and that must not be
    // mistaken for an effect of the import.
    const auto before = snapshot(installedPath());
    // Passes the address of the parameter, which GoogleTest keeps for the whole test.
    if (GetParam().limits) LSSetThemeImportLimitsForTesting(&*GetParam().limits);

    writeBytes(source("hostile.zip"), GetParam().bytes());
    EXPECT_EQ(importCode(source("hostile.zip")), GetParam().code);
    EXPECT_EQ(snapshot(installedPath()), before);
    EXPECT_EQ(registry()->themeForId("t.imp")->name()->str(), "Old");
    EXPECT_EQ(escapedFiles(), std::vector<std::string>{});
    expectNoLeftovers();
}

// Puts a valid manifest first, so that an archive built here would import if it were not for the
// extra entries or a later change to its bytes.
std::vector<uint8_t> themeWith(std::vector<ZipItem> extra) {
    std::vector<ZipItem> items = {file("theme.json", kManifest)};
    items.insert(items.end(), extra.begin(), extra.end());
    return makeZip(items);
}

// The two byte limits come first and the count last. All three are uint64_t, so swapped arguments
// would compile without a warning.
LSZipLimits limits(uint64_t entryBytes, uint64_t totalBytes, uint64_t entries) {
    LSZipLimits l;
    l.maxEntryBytes = entryBytes;
    l.maxTotalBytes = totalBytes;
    l.maxEntries = entries;
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LSThemeImportHostileTest,
    ::testing::Values(
        HostileCase{"truncated", [] {
                        auto b = themeWith({file("res/a.png", std::string(5000, 'x'))});
                        // The record that closes a zip file takes at least 22 bytes, so cutting 30
                        // destroys it and the archive cannot be opened.
                        b.resize(b.size() - 30);
                        return b;
                    }, 2001, std::nullopt},
        HostileCase{"only escaping manifests", [] {
                        // Both manifests have a ".." component and are skipped. The archive opens
                        // without trouble but yields no manifest, hence 3012 and not an unpacking
                        // error.
                        return makeZip({file("../theme.json", kManifest), file("/../escape_theme.json", kManifest)});
                    }, 3012, std::nullopt},
        HostileCase{"huge declared size", [] {
                        // The entry holds five bytes but claims 4294967280, so the size must be
                        // checked against the limit before anyone relies on it.
                        return withDeclaredSize(themeWith({file("res/escape_big.png", "small")}), "res/escape_big.png", 0xFFFFFFF0u);
                    }, 2004, std::nullopt},
        HostileCase{"declared smaller than the data", [] {
                        // The data unpacks to 100000 bytes where 100 were announced. The next case
                        // is the reverse, 1000 bytes where 5000 were announced; a size that
                        // disagrees either way fails the entry.
                        return withDeclaredSize(themeWith({file("res/escape_lie.png", std::string(100000, 'z'))}),
                                       "res/escape_lie.png", 100);
                    }, 2004, std::nullopt},
        HostileCase{"declared larger than the data", [] {
                        return withDeclaredSize(themeWith({file("res/escape_lie.png", std::string(1000, 'z'))}),
                                       "res/escape_lie.png", 5000);
                    }, 2004, std::nullopt},
        HostileCase{"one entry above the entry cap", [] {
                        // One byte above the limit, which marks the boundary exactly. The data is
                        // all zeros and packs small, so the size of the archive gives no hint of
                        // it.
                        return themeWith({file("res/escape_bomb.png", std::string(kLSZipMaxEntryBytes + 1, '\0'))});
                    }, 2004, std::nullopt},
        HostileCase{"many small entries above the total cap", [] {
                        std::vector<ZipItem> items;
                        // Each entry of 200000 bytes is below the entry limit of 1048576, but
                        // eight make 1600000 and exceed the total, which has the same value. With
                        // nine entries the count limit of 100 plays no part, and the code is 2003
                        // because the archive as a whole is at fault.
                        for (int i = 0; i < 8; ++i) items.push_back(file("res/escape_" + std::to_string(i), std::string(200000, '\0')));
                        return themeWith(items);
                    }, 2003, limits(1 << 20, 1 << 20, 100)},
        HostileCase{"more entries than the entry-count cap", [] {
                        std::vector<ZipItem> items;
                        // With the manifest there are 21 entries against a limit of 10, while
                        // their data stays far below both byte limits.
                        for (int i = 0; i < 20; ++i) items.push_back(file("res/escape_" + std::to_string(i), "e"));
                        return themeWith(items);
                    }, 2003, limits(1 << 20, 1 << 20, 10)},
        HostileCase{"invalid manifest", [] { return makeZip({file("theme.json", "{\"name\": \"Bad\"")}); }, 3013, std::nullopt}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "huge declared size"
        // becomes huge_declared_size. The cast is needed because isalnum is undefined for negative
        // char values. Two cases must not end up with the same name.
        std::string name;
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(LSThemeImportTest, JSONFilesNestedTooDeepAreRefusedByName) {
    makeManifestTheme(installed("other"), json({{"themeId", "t.other"}, {"name", "Other"}}));
    registry()->reload();
    const auto before = snapshot(installedPath());
    const std::string hostile = hostilejson::deeplyNested();
    struct Row {
        const char* file;
        std::vector<ZipItem> items;
    };
    // Each row puts the nested text into one of the files read during an import. In the last two
    // the manifest is valid, so a bad companion file is enough to refuse the theme.
    const Row rows[] = {
        {"theme.json", {file("theme.json", hostile), file("res/bg_chat.png", "png")}},
        {"config.json", {file("config.json", hostile)}},
        {"theme_config.json", {file("theme.json", kManifest), file("theme_config.json", hostile)}},
        {"info.json", {file("theme.json", kManifest), file("info.json", hostile)}},
    };
    for (const Row& row : rows) {
        for (bool zipped : {true, false}) {
            SCOPED_TRACE(std::string(row.file) + (zipped ? " in an archive" : " in a folder"));
            const std::string name = std::string("deep-") + row.file;
            std::string path;
            if (zipped) {
                path = zipAt(name + ".zip", row.items);
                // Repeated text packs well, so the archive stays tiny and cannot be refused for
                // its size.
                EXPECT_LT(fs::file_size(path), 8000u) << "a small archive";
            } else {
                path = source(name);
                // Writes the same items as loose files, so both routes are held to the same
                // result.
                for (const ZipItem& item : row.items) writeFile(path + "/" + item.name, item.data);
            }
            Strong<NSError> error;
            EXPECT_EQ(importCode(path, &error), kLSErrorImportInvalidTheme);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->localizedDescription()->str(), "主题包无效");
            ASSERT_TRUE(error->localizedFailureReason());
            // The message shown to the user is the general one; the file's name and the mention of
            // nesting are in the failure reason, and the reader's own error is attached below it.
            const std::string reason = error->localizedFailureReason()->str();
            EXPECT_TRUE(reason.starts_with(std::string(row.file) + " 无法读取")) << reason;
            EXPECT_NE(reason.find("nested"), std::string::npos) << reason;
            ASSERT_TRUE(error->underlyingError());
            EXPECT_EQ(error->underlyingError()->code(), kLSErrorThemeFileUnreadable);
            EXPECT_EQ(snapshot(installedPath()), before);
            expectNoLeftovers();
        }
    }
}

// --- replacing an installed theme

TEST_F(LSThemeImportTest, ReimportReplacesTheFolderTheRegistryRenamed) {
    // The manifest wins for the descriptor, but "info.json" still names the
    // folder, so after the first import reload moves it to "Display".
    makeManifestTheme(source("v1"), kManifest);
    writeFile(source("v1/info.json"), json({{"name", "Display"}}));
    // Present in the first version only. If the second import merged into the old folder instead
    // of replacing it, this file would still be there.
    writeFile(source("v1/res/old_only.png"), "old");
    ASSERT_EQ(importCode(source("v1")), 0);
    EXPECT_EQ(entries(installedPath()), (std::vector<std::string>{"Display"}));

    const std::string v2 = json({{"themeId", "t.imp"}, {"name", "Imported"}, {"version", "3"}});
    makeManifestTheme(source("v2"), v2);
    writeFile(source("v2/info.json"), json({{"name", "Display"}}));
    // The installed copy has to be found by its id, since its folder is now "Display" and not
    // "t.imp". Looking for the folder name alone would leave two copies of one theme.
    ASSERT_EQ(importCode(source("v2")), 0);
    EXPECT_EQ(entries(installedPath()), (std::vector<std::string>{"Display"}));
    EXPECT_FALSE(fs::exists(installed("Display/res/old_only.png")));
    EXPECT_EQ(readFile(installed("Display/theme.json")), v2);
    EXPECT_EQ(listedIds(), (std::vector<std::string>{"lustrine.default", "t.imp"}));
    expectNoLeftovers();
}

TEST_F(LSThemeImportTest, AnotherThemeInTheWayKeepsItsFolder) {
    // A downloaded theme whose display name happens to be this theme's id.
    makeDownloadedTheme(installed("t.imp"), json({{"theme_id", "t.download"}, {"name", "t.imp"}}));
    // A leftover that is no theme may be replaced.
    writeFile(installed("t.junk/readme.txt"), "junk");
    // The folder "t.imp" belongs to a theme with another id, so the import moves on to "t.imp_2".
    // The second import finds "t.junk" taken by a folder without a theme and replaces it, so no
    // suffix is added there.
    ASSERT_EQ(importCode(zipAt("a.zip", {file("theme.json", kManifest)})), 0);
    ASSERT_EQ(importCode(zipAt("b.zip", {file("theme.json", json({{"themeId", "t.junk"}, {"name", "J"}}))})), 0);

    EXPECT_EQ(entries(installedPath()), (std::vector<std::string>{"t.imp", "t.imp_2", "t.junk"}));
    EXPECT_TRUE(fs::exists(installed("t.imp/theme.lsx")));
    // The theme is found by its id although its folder has a different name; the folder name is no
    // key to the registry.
    EXPECT_EQ(registry()->themeForId("t.imp")->rootPath()->str(), installed("t.imp_2"));
    EXPECT_FALSE(fs::exists(installed("t.junk/readme.txt")));
}

TEST_F(LSThemeImportTest, AFailedSwapKeepsTheOlderCopy) {
    makeManifestTheme(installed("t.imp"), json({{"themeId", "t.imp"}, {"name", "Old"}}));
    registry()->reload();
    const auto before = snapshot(installedPath());
    const std::string archive = zipAt("new.zip", {file("theme.json", kManifest)});
    // The new copy cannot be put next to the old one.
    openToEveryone();
    // Creating, renaming or removing an entry needs write permission on the folder that holds it.
    // Reading stays allowed, so the snapshot at the end still works.
    fs::permissions(installedPath(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::optional<std::string> problem = runWithPermissions([&]() -> std::string {
        Strong<NSError> error;
        if (registry()->importFromURL(fileURL(archive), &error)) return "answered YES";
        if (!error) return "no error";
        // The registry must go on listing the old version; a list refreshed from the failed import
        // would show "Imported".
        if (!registry()->themeForId("t.imp")->name()->isEqualToString("Old")) return "the list changed";
        if (!entries(LSThemeTempPath()->str()).empty()) return "the work folder stayed";
        return "";
    });
    if (!problem) GTEST_SKIP() << "cannot run without root's permissions here";
    EXPECT_EQ(*problem, "");
    // Compares the disk as well as the list, since an old copy moved aside and not put back would
    // be noticed only here.
    EXPECT_EQ(snapshot(installedPath()), before);
}

// --- the repository's sample theme

TEST_F(LSThemeImportTest, TheSampleThemeImportsFromItsArchiveAndItsFolder) {
    // The archive goes first and the folder then replaces it, so both a fresh install and a
    // replacement of the same theme are covered.
    for (const std::string& path : {kExamples + "/sample.zip", kExamples + "/sample"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(importCode(path), 0);
        // "info.json" names the folder after the display name.
        EXPECT_EQ(entries(installedPath()), (std::vector<std::string>{"极光"}));
        Strong<LSThemeInfo> info = registry()->themeForId("sample.aurora");
        EXPECT_EQ(info->name()->str(), "极光");
        EXPECT_EQ(info->author()->str(), "Lustrine");
        EXPECT_EQ(info->version()->str(), "1.0.0");
        EXPECT_TRUE(info->desc()->hasPrefix("暮色与极光"));
        EXPECT_EQ(info->rootPath()->str(), installed("极光"));
        EXPECT_EQ(info->previewPath()->str(), installed("极光/preview.png"));
        EXPECT_EQ(info->parentThemeId()->str(), "");
        EXPECT_EQ(dynamic_cast<NSString*>(info->config()->objectForKey("themeId"))->str(), "sample.aurora");
        // The archive and the folder are both compared with the folder, so a change to the sample
        // folder requires sample.zip to be packed again.
        EXPECT_EQ(snapshot(installed("极光")), snapshot(kExamples + "/sample"));
        expectNoLeftovers();
    }
}

} // namespace
