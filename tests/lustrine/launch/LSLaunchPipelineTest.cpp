// The launch image pipeline, end to end: small themes imported through the
// registry, their launch images encoded into the cache and written over the
// host's snapshots, and what switching themes, appearances and switches
// does to both. Containers are judged by the colour their first block
// decodes to; every picture is one flat colour.

#include "lustrine/launch/LSAstcEncoder.h"
#include "lustrine/launch/LSLaunchImage.h"
#include "lustrine/launch/LSLaunchSnapshot.h"
#include "SnapshotTestSupport.h"
#include "tests/lustrine/core/ThemeStoreTestSupport.h"

#include "platform/compression/Compression.h"
#include "platform/foundation/CommonDigest.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>

namespace {

using namespace themestore;

constexpr CGPixel kRed{200, 40, 40, 255};
constexpr CGPixel kGreen{40, 180, 60, 255};
constexpr CGPixel kBlue{30, 60, 210, 255};

/// A launch picture: small, so that most of the work is the stretch to the screen.
Bytes launchPicture(CGPixel colour) { return png(colour, 40, 80); }

std::string describe(const std::optional<CGPixel>& p) {
    if (!p) return "<none>";
    return "(" + std::to_string(p->r) + "," + std::to_string(p->g) + "," + std::to_string(p->b) + ")";
}

/// The colour the first 4x4 block of a container decodes to; nothing when
/// the bytes are no screen-sized container.
std::optional<CGPixel> containerColour(const Bytes& file) {
    if (file.size() < kLSSnapshotContainerOverhead) return std::nullopt;
    auto word = [&](size_t at) {
        return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 | uint32_t(file[at + 3]) << 24;
    };
    const LSScreenPixels screen = LSScreenPixelSize();
    if (word(40) != screen.width || word(44) != screen.height) return std::nullopt;
    const size_t stream = word(252);
    if (stream + kLSSnapshotContainerOverhead != file.size()) return std::nullopt;
    Bytes blocks(LSAstcBlockDataSize(int(screen.width), int(screen.height)));
    if (compression_decode_buffer(blocks.data(), blocks.size(), file.data() + kLSSnapshotStreamOffset, stream, nullptr,
                                  COMPRESSION_LZFSE) != blocks.size())
        return std::nullopt;
    std::vector<uint8_t> rgba = snapshot_test::DecodeBlocks(blocks.data(), 16, 4, 4);
    if (rgba.empty()) return std::nullopt;
    return CGPixel{rgba[0], rgba[1], rgba[2], rgba[3]};
}

/// How a test theme reaches the registry.
enum class Form { Folder, Package };

class LaunchPipelineTest : public ThemeStoreTest {
protected:
    void SetUp() override {
        ThemeStoreTest::SetUp();
        UIApplication::setUp(false);
        appearance(false);
    }
    void TearDown() override {
        // Rebuilds that are still encoding must not write into the next
        // test's container.
        ASSERT_TRUE(waitFor([&] { return m_rebuildsDone == m_rebuildsStarted; }));
        appearance(false);
        ThemeStoreTest::TearDown();
    }

    static void appearance(bool dark) {
        UIApplication::setSystemAppearance(dark);
        setDark(dark);
    }

    fs::path snapshots() const { return fs::path(m_root) / "Library/SplashBoard/Snapshots"; }
    static fs::path cacheRoot() { return fs::path(LSDocumentsPath()->str()) / "Lustrine/launch_cache"; }
    static fs::path cacheFolder(const std::string& id) { return fs::path(LSLaunchCacheFolder(id)->str()); }
    static Bytes cached(const std::string& id, bool dark) {
        return readBytes(cacheFolder(id) / (dark ? kLSLaunchDarkCacheFile : kLSLaunchLightCacheFile));
    }

    /// Writes `files` with a manifest naming `id` into a folder outside the
    /// container's themes, in the form asked for, imports it through the
    /// registry, activates it and loads it into the store.
    void install(const std::string& id, const ThemeFiles& files, Form form = Form::Folder) {
        const fs::path source = fs::path(m_root) / "incoming" / std::to_string(m_sources++);
        writeBytes(source / "theme.json", bytesOf(R"({"themeId": ")" + id + R"(", "name": "Theme )" + id + "\"}"));
        if (form == Form::Folder) {
            for (const ThemeFile& f : files) writeBytes(source / f.path, f.bytes);
        } else {
            writeBytes(source / kLSThemePackageFileName, makeZip(files));
        }
        LSThemeRegistry* registry = LSThemeRegistry::shared();
        Strong<NSError> error;
        ASSERT_TRUE(registry->importFromURL(NSURL::fileURLWithPath(source.string(), true), &error))
            << (error ? error->localizedDescription()->str() : std::string());
        activate(id);
        ASSERT_EQ(store()->isLSXTheme(), form == Form::Package) << id;
    }

    void activate(const std::string& id) {
        ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId(id)) << id;
        load();
    }

    /// Starts a rebuild whose completion raises `done`.
    void startRebuild(bool* done) {
        ++m_rebuildsStarted;
        LSRebuildLaunchImageThen(objc::makeBlock<void()>([this, done] {
                                     ++m_rebuildsDone;
                                     if (done) *done = true;
                                 }));
    }

    void rebuild() {
        bool done = false;
        startRebuild(&done);
        ASSERT_TRUE(waitFor([&] { return done; }));
    }

    /// Every file under the snapshots folder, by path relative to it.
    std::set<std::string> snapshotFiles() const {
        std::set<std::string> found;
        std::error_code ec;
        if (!fs::exists(snapshots())) return found;
        for (const auto& entry : fs::recursive_directory_iterator(snapshots(), ec))
            if (entry.is_regular_file()) found.insert(fs::relative(entry.path(), snapshots()).string());
        return found;
    }

    /// The bytes of the only snapshot file, which must be the one the
    /// pipeline makes when the system has none.
    Bytes onlyNewSnapshot() const {
        const std::set<std::string> files = snapshotFiles();
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1) return {};
        Strong<NSString> bundle = NSBundle::mainBundle()->bundleIdentifier();
        const std::string group = (bundle && bundle->length() ? bundle->str() : std::string(kLSLaunchFallbackBundleId)) +
                                  " - {DEFAULT GROUP}";
        const std::string& file = *files.begin();
        EXPECT_EQ(fs::path(file).parent_path().string(), group);
        static const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}@3x\\.ktx");
        EXPECT_TRUE(std::regex_match(fs::path(file).filename().string(), uuid)) << file;
        return readBytes(snapshots() / file);
    }

    int m_sources = 0;
    int m_rebuildsStarted = 0;
    int m_rebuildsDone = 0;
};

// --- what a rebuild leaves in the cache and on the snapshots

struct PipelineCase {
    const char* name;
    Form form;
    ThemeFiles files;
    bool darkScreen;
    CGPixel light;
    CGPixel dark;
    /// Whether the dark file must be the light one, byte for byte.
    bool sameFiles;
};

class LaunchPipelineCases : public LaunchPipelineTest, public ::testing::WithParamInterface<PipelineCase> {};

TEST_P(LaunchPipelineCases, CacheHoldsBothAppearancesAndTheSnapshotTheCurrentOne) {
    const PipelineCase& c = GetParam();
    appearance(c.darkScreen);
    install("t.launch", c.files, c.form);
    ASSERT_TRUE(snapshotFiles().empty());

    rebuild();

    const Bytes light = cached("t.launch", false), dark = cached("t.launch", true);
    EXPECT_EQ(describe(containerColour(light)), describe(c.light));
    EXPECT_EQ(describe(containerColour(dark)), describe(c.dark));
    if (c.sameFiles) {
        EXPECT_EQ(light, dark);
    }
    EXPECT_EQ(onlyNewSnapshot(), c.darkScreen ? dark : light);
    EXPECT_FALSE(fs::exists(cacheFolder("t.launch") / kLSLaunchNoImageMarker));
}

Bytes red() { return launchPicture(kRed); }

INSTANTIATE_TEST_SUITE_P(
    Themes, LaunchPipelineCases,
    ::testing::Values(
        PipelineCase{"FolderLightOnly", Form::Folder, {{"res/bg_launch@3x.png", red()}}, false, kRed, kRed, true},
        PipelineCase{"FolderLightOnlyOnADarkScreen", Form::Folder, {{"res/bg_launch@3x.png", red()}}, true, kRed, kRed, true},
        PipelineCase{"FolderLightAndDark", Form::Folder,
                     {{"res/bg_launch@3x.png", red()}, {"res/bg_launch_dark@3x.png", launchPicture(kGreen)}}, true,
                     kRed, kGreen, false},
        PipelineCase{"FolderLightAndDarkOnALightScreen", Form::Folder,
                     {{"res/bg_launch@3x.png", red()}, {"res/bg_launch_dark@3x.png", launchPicture(kGreen)}}, false,
                     kRed, kGreen, false},
        PipelineCase{"FolderDarkOnly", Form::Folder, {{"res/bg_launch_dark@3x.png", launchPicture(kGreen)}}, false,
                     kGreen, kGreen, true},
        PipelineCase{"PackageLightOnly", Form::Package, {{"res/bg_launch@3x.png", launchPicture(kBlue)}}, true, kBlue, kBlue, true},
        PipelineCase{"PackageDarkEqualToLight", Form::Package,
                     {{"res/bg_launch@3x.png", red()}, {"res/bg_launch_dark@3x.png", red()}}, true, kRed, kRed, true},
        PipelineCase{"PackageLightAndDark", Form::Package,
                     {{"res/bg_launch@3x.png", red()}, {"res/bg_launch_dark@3x.png", launchPicture(kGreen)}}, true,
                     kRed, kGreen, false}),
    [](const ::testing::TestParamInfo<PipelineCase>& info) { return std::string(info.param.name); });

// --- writing over the host's snapshots

TEST_F(LaunchPipelineTest, SnapshotsOfTheSystemAreRewrittenOnlyWhereTheyDiffer) {
    const Bytes data = bytesOf("container bytes");
    const Bytes old = bytesOf("the host's own snapshot");
    const std::string group = "sceneID:com.tencent.xin-default";
    struct File {
        std::string path;
        Bytes before;
        bool rewritten;
    };
    const std::vector<File> files = {
        {group + "/A@3x.ktx", old, true},
        {group + "/B@2x.ktx", data, false},  // already equal: left with its date
        {group + "/downscaled/C@3x.ktx", old, false},
        {group + "/D-downscaled@3x.ktx", old, false},
        {group + "/E@3x.png", old, false},
        {"sceneID:other/F.ktx", old, true},
        {"G.ktx", old, false},  // not inside a scene folder
    };
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const File& f : files) {
        writeBytes(snapshots() / f.path, f.before);
        fs::last_write_time(snapshots() / f.path, past);
    }

    LSWriteSnapshots(NSData::dataWithVector(data));

    for (const File& f : files) {
        EXPECT_EQ(readBytes(snapshots() / f.path), f.rewritten ? data : f.before) << f.path;
        EXPECT_EQ(fs::last_write_time(snapshots() / f.path) == past, !f.rewritten) << f.path;
    }
    EXPECT_EQ(snapshotFiles().size(), files.size()) << "no new snapshot beside the system's";
}

TEST_F(LaunchPipelineTest, WithoutSnapshotsOneNewFileIsMadeAndThenReused) {
    const Bytes first = bytesOf("first"), second = bytesOf("second");
    LSWriteSnapshots(nullptr);
    LSWriteSnapshots(NSData::data());
    EXPECT_TRUE(snapshotFiles().empty()) << "empty data never reaches the snapshots";

    LSWriteSnapshots(NSData::dataWithVector(first));
    EXPECT_EQ(onlyNewSnapshot(), first);
    LSWriteSnapshots(NSData::dataWithVector(second));
    EXPECT_EQ(onlyNewSnapshot(), second);
}

// --- what start-up and the switches do

TEST_F(LaunchPipelineTest, StartUpAppliesTheCacheAndRebuildsWhatIsMissing) {
    install("t.sync", {{"res/bg_launch@3x.png", red()}, {"res/bg_launch_dark@3x.png", launchPicture(kGreen)}});
    rebuild();
    const Bytes light = cached("t.sync", false), dark = cached("t.sync", true);
    fs::remove(cacheFolder("t.sync") / kLSLaunchDarkCacheFile);
    LSDeleteSnapshots();
    appearance(true);

    LSSyncLaunchImage();
    // The light file stands in at once, until the rebuild brings the dark one.
    EXPECT_EQ(onlyNewSnapshot(), light);
    ++m_rebuildsStarted;  // the one start-up began
    ASSERT_TRUE(waitFor([&] {
        const std::set<std::string> files = snapshotFiles();
        return files.size() == 1 && readBytes(snapshots() / *files.begin()) == dark;
    }));
    ++m_rebuildsDone;
    EXPECT_EQ(cached("t.sync", true), dark);
}

TEST_F(LaunchPipelineTest, AppearanceChangeWritesTheMatchingFileWhileTheLaunchImageIsOn) {
    install("t.look", {{"res/bg_launch@3x.png", red()}, {"res/bg_launch_dark@3x.png", launchPicture(kGreen)}});
    rebuild();
    const Bytes light = cached("t.look", false), dark = cached("t.look", true);
    struct Step {
        bool dark;
        bool launchOn;
        const Bytes& shown;
    };
    for (const Step& step : {Step{true, true, dark}, Step{false, false, dark}, Step{false, true, light}}) {
        LSSettings::shared()->setThemeLaunchEnabled(step.launchOn);
        appearance(step.dark);
        LSLaunchAppearanceChanged();
        EXPECT_EQ(NSUserDefaults::standardUserDefaults()->boolForKey(kLSLaunchStyleKey), step.dark);
        EXPECT_EQ(onlyNewSnapshot(), step.shown) << "dark " << step.dark << ", launch image " << step.launchOn;
    }
}

struct GateCase {
    const char* name;
    std::function<void()> close;
    bool cacheKept;
};

class LaunchPipelineGates : public LaunchPipelineTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LaunchPipelineGates, NothingToShowDeletesTheSnapshots) {
    install("t.gate", {{"res/bg_launch@3x.png", red()}});
    rebuild();
    ASSERT_EQ(snapshotFiles().size(), 1u);
    const Bytes light = cached("t.gate", false);

    GetParam().close();
    LSSyncLaunchImage();

    EXPECT_FALSE(fs::exists(snapshots()));
    EXPECT_EQ(fs::exists(cacheRoot()), GetParam().cacheKept);
    if (GetParam().cacheKept) {
        EXPECT_EQ(cached("t.gate", false), light);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, LaunchPipelineGates,
    ::testing::Values(GateCase{"BuiltInTheme", [] { LSThemeRegistry::shared()->activateThemeWithId(kLSBuiltInThemeId); }, true},
                      GateCase{"LaunchImageOff", [] { LSSettings::shared()->setThemeLaunchEnabled(NO); }, true},
                      GateCase{"ExtensionOff", [] { LSSettings::shared()->setPluginEnabled(NO); }, false}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST_F(LaunchPipelineTest, RebuildWithTheLaunchImageOffFillsOnlyTheCache) {
    install("t.off", {{"res/bg_launch@3x.png", red()}});
    LSSettings::shared()->setThemeLaunchEnabled(NO);
    rebuild();
    EXPECT_EQ(describe(containerColour(cached("t.off", true))), describe(kRed));
    EXPECT_TRUE(snapshotFiles().empty());

    LSSettings::shared()->setThemeLaunchEnabled(YES);
    LSApplyLaunchCacheIfNonEmpty(nullptr);
    LSApplyLaunchCacheIfNonEmpty(NSStr(""));
    EXPECT_TRUE(snapshotFiles().empty());
    LSApplyLaunchCacheIfNonEmpty(NSStr("1"));
    EXPECT_EQ(onlyNewSnapshot(), cached("t.off", false));
}

// --- a theme switch while a rebuild is encoding

TEST_F(LaunchPipelineTest, SwitchingThemeDuringARebuildKeepsEveryImageInItsOwnTheme) {
    install("t.first", {{"res/bg_launch@3x.png", red()}});
    install("t.second", {{"res/bg_launch@3x.png", launchPicture(kBlue)}});

    activate("t.first");
    bool firstDone = false, secondDone = false;
    Bytes shownWhenFirstDone;
    ++m_rebuildsStarted;
    LSRebuildLaunchImageThen(objc::makeBlock<void()>([&] {
                                 ++m_rebuildsDone;
                                 firstDone = true;
                                 // Callers may exit the host here: the later
                                 // theme's image must already be in place.
                                 const std::set<std::string> files = snapshotFiles();
                                 if (files.size() == 1) shownWhenFirstDone = readBytes(snapshots() / *files.begin());
                             }));
    activate("t.second");
    startRebuild(&secondDone);
    ASSERT_TRUE(waitFor([&] { return firstDone && secondDone; }));

    EXPECT_EQ(describe(containerColour(cached("t.second", false))), describe(kBlue));
    EXPECT_EQ(describe(containerColour(cached("t.second", true))), describe(kBlue));
    for (bool dark : {false, true}) {
        const Bytes first = cached("t.first", dark);
        if (!first.empty()) {
            EXPECT_EQ(describe(containerColour(first)), describe(kRed)) << "dark " << dark;
        }
    }
    const Bytes shown = onlyNewSnapshot();
    EXPECT_EQ(describe(containerColour(shown)), describe(kBlue));
    EXPECT_EQ(shownWhenFirstDone, shown);
}

TEST_F(LaunchPipelineTest, ARebuildFinishingAfterASwitchToTheBuiltInThemeLeavesTheSnapshotsAlone) {
    install("t.left", {{"res/bg_launch@3x.png", red()}});
    bool done = false;
    startRebuild(&done);
    // What the theme centre does for the built-in theme.
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId(kLSBuiltInThemeId));
    load();
    LSDeleteSnapshots();
    ASSERT_TRUE(waitFor([&] { return done; }));

    EXPECT_FALSE(fs::exists(snapshots()));
    EXPECT_EQ(describe(containerColour(cached("t.left", false))), describe(kRed));
}

// --- where cache folders go

TEST_F(LaunchPipelineTest, AnEmptyThemeIdUsesTheDefaultFolder) {
    install("t.named", {{"res/bg_launch@3x.png", red()}});
    LSSettings::shared()->setActiveThemeId("");
    rebuild();

    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(cacheRoot())) entries.insert(entry.path().filename().string());
    EXPECT_EQ(entries, (std::set<std::string>{kLSLaunchDefaultCacheFolder}));
    EXPECT_EQ(describe(containerColour(readBytes(cacheRoot() / kLSLaunchDefaultCacheFolder / kLSLaunchLightCacheFile))),
              describe(kRed));
}

std::string sha256Hex(std::string_view text) {
    unsigned char digest[CC_SHA256_DIGEST_LENGTH];
    CC_SHA256(text.data(), text.size(), digest);
    return LSHexString(digest, sizeof digest);
}

TEST(LaunchCacheFolderName, IsOneSafeComponentOfItsOwn) {
    const std::string longId(300, 'a');
    const struct {
        std::string id;
        std::string folder;
    } cases[] = {
        {"", kLSLaunchDefaultCacheFolder},
        {"com.example.theme", "com.example.theme"},
        {"主题 2", "主题 2"},
        {"../x", sha256Hex("../x")},
        {"..", sha256Hex("..")},
        {"a/b", sha256Hex("a/b")},
        {"a_b", "a_b"},  // not the folder of "a/b"
        {" padded ", sha256Hex(" padded ")},
        {kLSLaunchDefaultCacheFolder, sha256Hex(kLSLaunchDefaultCacheFolder)},
        {longId, sha256Hex(longId)},
    };
    for (const auto& c : cases) EXPECT_EQ(LSLaunchCacheFolderName(c.id)->str(), c.folder) << c.id;
    EXPECT_EQ(LSLaunchCacheFolderName(nullptr)->str(), kLSLaunchDefaultCacheFolder);
}

TEST_F(LaunchPipelineTest, AThemeIdWithPathPartsStaysInsideTheCache) {
    install("../x", {{"res/bg_launch@3x.png", red()}});
    rebuild();

    std::vector<fs::path> ktx;
    for (const auto& entry : fs::recursive_directory_iterator(m_root))
        if (entry.path().extension() == ".ktx" && !entry.path().string().starts_with(snapshots().string()))
            ktx.push_back(entry.path());
    const fs::path folder = cacheRoot() / sha256Hex("../x");
    std::sort(ktx.begin(), ktx.end());
    EXPECT_EQ(ktx, (std::vector<fs::path>{folder / kLSLaunchDarkCacheFile, folder / kLSLaunchLightCacheFile}));
}

// --- a theme without a launch image

int s_launchLookups = 0;
objc::Original<Strong<NSString>(NSString*, BOOL)> s_refForAlias;

TEST_F(LaunchPipelineTest, AThemeWithoutALaunchImageClearsTheSnapshotsAndIsNotRebuiltAtStartUp) {
    auto counting = +[](LSThemeResourceStore* self, SEL cmd, NSString* alias, BOOL dark) -> Strong<NSString> {
        if (alias && alias->isEqualToString(kLSLaunchImageAlias)) ++s_launchLookups;
        return s_refForAlias(self, cmd, alias, dark);
    };
    MSHookMessageEx(LSThemeResourceStore::class_(), SEL_("refForAlias:darkMode:"), counting, &s_refForAlias);

    install("t.pictured", {{"res/bg_launch@3x.png", red()}});
    rebuild();
    install("t.plain", {{"res/chat_bg@3x.png", launchPicture(kGreen)}});
    // The plain theme's folder still holds files of an older version of it.
    fs::create_directories(cacheFolder("t.plain"));
    fs::copy_file(cacheFolder("t.pictured") / kLSLaunchLightCacheFile, cacheFolder("t.plain") / kLSLaunchLightCacheFile);
    rebuild();

    EXPECT_FALSE(fs::exists(snapshots())) << "the earlier theme's image is gone";
    EXPECT_FALSE(fs::exists(cacheFolder("t.plain") / kLSLaunchLightCacheFile));
    EXPECT_FALSE(fs::exists(cacheFolder("t.plain") / kLSLaunchDarkCacheFile));

    // The next launches: the system has made a snapshot of its own meanwhile.
    for (int launch = 0; launch < 2; ++launch) {
        writeBytes(snapshots() / "sceneID:com.tencent.xin-default/A@3x.ktx", bytesOf("system"));
        s_launchLookups = 0;
        LSSyncLaunchImage();
        EXPECT_EQ(s_launchLookups, 0) << "launch " << launch << " started a rebuild";
        EXPECT_FALSE(fs::exists(snapshots()));
    }

    // An explicit rebuild looks again, and finds the picture of the new version.
    install("t.plain", {{"res/bg_launch@3x.png", launchPicture(kBlue)}});
    rebuild();
    EXPECT_EQ(describe(containerColour(onlyNewSnapshot())), describe(kBlue));
    EXPECT_FALSE(fs::exists(cacheFolder("t.plain") / kLSLaunchNoImageMarker));
}

} // namespace
