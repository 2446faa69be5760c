#pragma once
// Themes built by the tests themselves: small folders and packages written
// into a fresh container, activated through the registry and loaded into
// the shared resource store.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NSNotification.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITraitCollection.h"
#include "support/FreshContainer.h"
#include "ZipTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace themestore {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

/// One file of a theme: a path relative to the theme's folder (or the
/// archive's root) and its bytes.
struct ThemeFile {
    std::string path;
    Bytes bytes;
};
using ThemeFiles = std::vector<ThemeFile>;

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

/// A PNG of one colour.
inline Bytes png(CGPixel colour, size_t width = 2, size_t height = 2) {
    return CGImageCreatePNGData(CGImageCreateFilled(width, height, colour));
}

/// A one-pixel GIF whose only colour is (r, g, b).
inline Bytes gif(uint8_t r, uint8_t g, uint8_t b) {
    return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen, 2-colour table
                 r, g, b, 0, 0, 0,                                       // the table
                 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,                        // image descriptor
                 2, 2, 0x44, 0x01, 0,                                    // LZW: one pixel of colour 0
                 0x3B};
}

struct ZipItem {
    std::string name;
    Bytes data;
    bool deflate = false;
};

/// An archive built in memory with libzip, entries in the order given.
inline Bytes makeZipItems(const std::vector<ZipItem>& items) {
    std::vector<ziptest::ZipEntry> entries;
    for (const ZipItem& item : items) {
        entries.push_back({item.name, std::string(item.data.begin(), item.data.end()), ziptest::ZipEntry::File, item.deflate});
    }
    return ziptest::buildZip(entries);
}

inline Bytes makeZip(const ThemeFiles& files, const std::string& prefix = "") {
    std::vector<ZipItem> items;
    for (const ThemeFile& f : files) items.push_back({prefix + f.path, f.bytes, false});
    return makeZipItems(items);
}

inline void writeBytes(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

/// The text of a table's value for a key, "<none>" when absent.
inline std::string valueIn(const NSDictionary* table, std::string_view key) {
    auto* s = table ? dynamic_cast<NSString*>(table->objectForKey(key)) : nullptr;
    return s ? s->str() : std::string("<none>");
}

/// The straight colour of an image's pixel; all zero for nil.
inline CGPixel pixelOf(Arg<const UIImage> image, size_t x = 0, size_t y = 0) {
    return image ? CGImageGetPixel(image->CGImage(), x, y) : CGPixel{};
}

/// Runs the main queue until `done` holds; background fills report there.
inline bool waitFor(const std::function<bool()>& done) { return LSPlatformRunMainLoopUntil(done, 20); }

/// How a test theme is installed.
enum class Loader { Folder, Package };
inline const char* loaderName(Loader l) { return l == Loader::Folder ? "Folder" : "Package"; }

/// A fresh container, settings store and registry for every test, on the
/// virtual clock, in the light appearance.
class ThemeStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        m_container = std::make_unique<FreshContainer>("ls-store");
        m_root = m_container->root();
        ASSERT_TRUE(LSEnsureDirectory(LSInstalledThemesPath()));
        setDark(false);
        // Fills of an earlier test in the same process have all come home.
        m_fillsStarted = store()->entryStoreHandOversForTesting();
    }
    void TearDown() override {
        // Let every fill come home before the container goes.
        LSThemeResourceStore* s = store();
        waitFor([&] { return s->entryStoreHandOversForTesting() >= m_fillsStarted; });
        LSPlatformDrainMainQueue();
        UITraitCollection::setCurrentTraitCollection(nullptr);
    }

    static LSThemeResourceStore* store() { return LSThemeResourceStore::shared(); }

    static void setDark(bool dark) {
        UITraitCollection::setCurrentTraitCollection(
            UITraitCollection::traitCollectionWithUserInterfaceStyle(dark ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight));
    }

    static fs::path installedPath() { return fs::path(LSInstalledThemesPath()->str()); }

    /// Writes a folder theme (with a manifest naming `id`) without loading it.
    fs::path writeFolderTheme(const std::string& id, const ThemeFiles& files, const std::string& folder = "") {
        fs::path dir = installedPath() / (folder.empty() ? id : folder);
        writeBytes(dir / "theme.json", bytesOf(R"({"themeId": ")" + id + R"(", "name": ")" + id + R"("})"));
        for (const ThemeFile& f : files) writeBytes(dir / f.path, f.bytes);
        return dir;
    }

    /// Writes a downloaded theme: `package` as its stored package, an
    /// info.json naming `id`, and `beside` next to them.
    fs::path writePackageTheme(const std::string& id, const Bytes& package, const ThemeFiles& beside = {},
                               const std::string& infoExtra = "") {
        fs::path dir = installedPath() / id;
        writeBytes(dir / kLSThemePackageFileName, package);
        writeBytes(dir / "info.json",
                   bytesOf(R"({"theme_id": ")" + id + R"(", "name": ")" + id + "\"" + infoExtra + "}"));
        for (const ThemeFile& f : beside) writeBytes(dir / f.path, f.bytes);
        return dir;
    }

    /// Activates `id` and loads it into the store.
    void activateAndLoad(const std::string& id) {
        LSThemeRegistry* registry = LSThemeRegistry::shared();
        registry->reload();
        ASSERT_TRUE(registry->activateThemeWithId(id)) << id;
        load();
    }

    /// Reloads the store, counting the fill that a packaged theme starts.
    void load() {
        store()->reloadActiveTheme();
        // A package that opened has started its fill and marked the store ready.
        if (store()->isLSXTheme() && store()->resourceStoreReady()) ++m_fillsStarted;
    }

    /// Installs `files` as theme `id` in either form and loads it. The
    /// package holds them in the order given; the folder lists them sorted.
    void loadTheme(Loader loader, const std::string& id, const ThemeFiles& files) {
        if (loader == Loader::Folder) writeFolderTheme(id, files);
        else writePackageTheme(id, makeZip(files));
        activateAndLoad(id);
    }

    /// The reference of a theme file as `loader` registers it.
    std::string refOf(Loader loader, const std::string& id, const std::string& path) const {
        if (loader == Loader::Package) return std::string(kLSPackageRefPrefix) + path;
        return (installedPath() / id / path).string();
    }

    /// Notes a refill that a lookup started, so that waits include it.
    void expectFill() { ++m_fillsStarted; }

    /// Waits until the fill of the loaded package has come back.
    void waitForFill() {
        LSThemeResourceStore* s = store();
        ASSERT_TRUE(waitFor([&] { return s->entryStoreHandOversForTesting() >= m_fillsStarted; }));
    }

    std::unique_ptr<FreshContainer> m_container;
    std::string m_root;
    NSUInteger m_fillsStarted = 0;
};

} // namespace themestore
