// The host started with a hostile theme already installed and active, as a
// user's WeChat starts after such a theme was imported: whichever of its JSON
// files nests a few hundred thousand levels deep, the host comes up with the
// built-in look, and the resource store holds why.

#include "support/HostileJSON.h"
#include "support/ThemedHost.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/core/ZipTestSupport.h"
#include "lustrine/hooks/loader/LSThemingGate.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using themedhost::bytesOf;
using themedhost::png;

constexpr const char* kThemeId = "t.deep";

/// Everything an error says: its message, its reason and those of the errors
/// beneath it.
std::string wholeText(const NSError* error) {
    std::string text;
    for (; error; error = error->underlyingError()) {
        text += error->localizedDescription()->str() + " | ";
        if (NSString* reason = error->localizedFailureReason()) text += reason->str() + " | ";
    }
    return text;
}

struct HostileTheme {
    const char* what;
    /// The theme's folder, files relative to it; "theme.lsx" entries go into
    /// a stored package.
    std::vector<themedhost::ThemeFile> files;
    std::vector<ziptest::ZipEntry> package;
    NSInteger code;
    /// The file the error names.
    const char* file;
};

void PrintTo(const HostileTheme& c, std::ostream* os) { *os << c.what; }

const std::string kHostile = hostilejson::deeplyNested(kThemeId);
const std::string kManifest = R"({"themeId": "t.deep", "name": "Deep"})";
const std::string kDescriptor = R"({"theme_id": "t.deep", "name": "Deep"})";

const HostileTheme kCases[] = {
    {"folder theme_config.json", {{"theme.json", bytesOf(kManifest)}, {"theme_config.json", bytesOf(kHostile)}}, {},
     kLSErrorThemeConfigUnreadable, "theme_config.json"},
    {"folder theme.json", {{"theme.json", bytesOf(kHostile)}}, {}, kLSErrorActiveThemeUnavailable, "theme.json"},
    {"folder config.json", {{"config.json", bytesOf(kHostile)}}, {}, kLSErrorActiveThemeUnavailable, "config.json"},
    {"package info.json", {{"info.json", bytesOf(kHostile)}}, {{"res/bg_chat.png", "png"}}, kLSErrorActiveThemeUnavailable,
     "info.json"},
    {"package theme_config.json beside it", {{"info.json", bytesOf(kDescriptor)}, {"theme_config.json", bytesOf(kHostile)}},
     {{"theme.json", kManifest}}, kLSErrorThemeConfigUnreadable, "theme_config.json"},
    {"package theme.json inside it", {{"info.json", bytesOf(kDescriptor)}}, {{"theme.json", kHostile}},
     kLSErrorThemeConfigUnreadable, "theme.json"},
};

class HostileThemeStartupTest : public ThemedHostTest, public ::testing::WithParamInterface<HostileTheme> {};

TEST_P(HostileThemeStartupTest, TheHostStartsWithTheBuiltInLookAndTheStoreSaysWhy) {
    const HostileTheme& c = GetParam();
    const fs::path dir = fs::path(LSInstalledThemesPath()->str()) / kThemeId;
    for (const themedhost::ThemeFile& f : c.files) themedhost::writeBytes(dir / f.path, f.bytes);
    if (!c.package.empty()) themedhost::writeBytes(dir / kLSThemePackageFileName, ziptest::buildZip(c.package, 9));
    // The theme was active before its files became what they are now.
    ASSERT_TRUE(LSSettings::shared()->storeActiveThemeId(kThemeId));
    LSThemeRegistry::shared()->reload();

    start();
    show("chat");

    LSThemeResourceStore* store = LSThemeResourceStore::shared();
    EXPECT_FALSE(LSThemingActive());
    EXPECT_FALSE(store->hasResources());
    // Not even the configuration's colours: the hostile file carries one.
    if (LSThemeConfig* config = store->activeConfig()) {
        EXPECT_NE(config->navTitleColor()->str(), "#123456");
    }
    // The theme stays chosen; a repaired theme shows at the next start.
    EXPECT_EQ(LSSettings::shared()->activeThemeId()->str(), kThemeId);

    NSError* why = store->lastLoadError();
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isDomain(kLSErrorDomain));
    EXPECT_EQ(why->code(), c.code);
    const std::string text = wholeText(why);
    EXPECT_NE(text.find(std::string(c.file) + " 无法读取"), std::string::npos) << text;
    EXPECT_NE(text.find("nested"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileThemeStartupTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST_F(ThemedHostTest, AThemeThatLoadsWholeLeavesNoLoadError) {
    installTheme("t.fine", {{"res/bg_chat.png", png(CGPixel{1, 2, 3, 255})}, {"theme_config.json", bytesOf("{}")}});
    start();
    EXPECT_TRUE(LSThemingActive());
    EXPECT_EQ(LSThemeResourceStore::shared()->lastLoadError(), nullptr);
}

} // namespace
