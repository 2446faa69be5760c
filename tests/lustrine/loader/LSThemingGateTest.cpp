// The theming gate and the appearance helpers, over a store filled by hand:
// each test is a fresh process, so the shared store starts empty and the
// ready flag down.

#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeResourceStore.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/coregraphics/ImageIO.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr CGPixel kLightPixel{200, 10, 10, 255};
constexpr CGPixel kDarkPixel{10, 10, 200, 255};

class ThemingGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSPlatformUseVirtualClock();
        m_container = std::make_unique<FreshContainer>("lustrine-gate");
        m_root = m_container->root();
        UIApplication::setUp();
        UIApplication::setSystemAppearance(false);
        UITraitCollection::setCurrentTraitCollection(nullptr);
    }
    void TearDown() override { UITraitCollection::setCurrentTraitCollection(nullptr); }

    /// A PNG of one colour in the container; its path is the store's reference.
    std::string writePNG(const std::string& name, CGPixel colour) const {
        const fs::path file = fs::path(m_root) / name;
        std::vector<uint8_t> bytes = CGImageCreatePNGData(CGImageCreateFilled(2, 2, colour));
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file.string();
    }

    /// The store holds the alias "bg_chat" (light and dark) and nothing else:
    /// a theme of aliases only, as one of GIF backgrounds is.
    void loadAliasOnlyTheme() {
        LSThemeResourceStore* store = LSThemeResourceStore::shared();
        store->aliasMappings()->setObject(NSStr(writePNG("light.png", kLightPixel)), "bg_chat");
        store->aliasDarkMappings()->setObject(NSStr(writePNG("dark.png", kDarkPixel)), "bg_chat");
        ASSERT_TRUE(store->mappings()->empty());
        ASSERT_TRUE(store->iconMappings()->empty());
    }

    std::unique_ptr<FreshContainer> m_container;
    std::string m_root;
};

CGPixel pixelOf(const UIImage* image) { return CGImageGetPixel(image->CGImage(), 0, 0); }

std::string hexOf(Arg<UIColor> colour) { return colour ? LSHexFromColor(colour)->str() : "nil"; }

} // namespace

TEST_F(ThemingGateTest, TruthTableOfReadyFlagSwitchAndLoadedTheme) {
    struct Case {
        bool ready, pluginEnabled, loaded;
        bool active, hasAlias;
    };
    const Case cases[] = {
        {false, false, false, false, false}, {false, false, true, false, false},
        {false, true, false, false, false},  {false, true, true, false, false},
        {true, false, false, false, false},  {true, false, true, false, true},
        {true, true, false, false, false},   {true, true, true, true, true},
    };
    for (const Case& c : cases) {
        LSThemeResourceStore* store = LSThemeResourceStore::shared();
        store->aliasMappings()->removeAllObjects();
        store->aliasDarkMappings()->removeAllObjects();
        if (c.loaded) loadAliasOnlyTheme();
        LSSetStartupReady(c.ready);
        LSSettings::shared()->setPluginEnabled(c.pluginEnabled);

        SCOPED_TRACE(::testing::Message() << "ready " << c.ready << ", pluginEnabled " << c.pluginEnabled << ", loaded "
                                          << c.loaded);
        EXPECT_EQ(LSThemingActive(), c.active);
        EXPECT_EQ(LSThemeHasAlias("bg_chat"), c.hasAlias);
        EXPECT_FALSE(LSThemeHasAlias("bg_home"));
        EXPECT_EQ(LSThemeImageForAlias("bg_chat") != nullptr, c.active);
    }
}

TEST_F(ThemingGateTest, ImageForAliasFollowsTheAppearance) {
    loadAliasOnlyTheme();
    LSSetStartupReady(true);

    Strong<UIImage> light = LSThemeImageForAlias("bg_chat");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(pixelOf(light.get()), kLightPixel);

    UIApplication::setSystemAppearance(true);
    Strong<UIImage> dark = LSThemeImageForAlias("bg_chat");
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(pixelOf(dark.get()), kDarkPixel);
    EXPECT_EQ(LSThemeImageForAlias("bg_home"), nullptr);
}

TEST_F(ThemingGateTest, DarkAppearanceIsTheCurrentStyleUnlessLightIsForced) {
    struct Case {
        bool systemDark;
        std::optional<UIUserInterfaceStyle> current;  // a view's trait collection while it draws
        bool forceLight;
        bool dark;
    };
    const Case cases[] = {
        {false, std::nullopt, false, false},
        {true, std::nullopt, false, true},
        {true, std::nullopt, true, false},
        {false, UIUserInterfaceStyleDark, false, true},
        {true, UIUserInterfaceStyleLight, false, false},
        {false, UIUserInterfaceStyleDark, true, false},
    };
    for (const Case& c : cases) {
        UIApplication::setSystemAppearance(c.systemDark);
        UITraitCollection::setCurrentTraitCollection(
            c.current ? UITraitCollection::traitCollectionWithUserInterfaceStyle(*c.current) : nullptr);
        LSSettings::shared()->setForceLightModeEnabled(c.forceLight);
        EXPECT_EQ(LSIsDarkAppearance(), c.dark) << "system dark " << c.systemDark << ", forced light " << c.forceLight
                                                << ", current " << (c.current ? int(*c.current) : -1);
    }
}

TEST_F(ThemingGateTest, ColourForAppearancePicksTheStringOfTheAppearance) {
    struct Case {
        const char* light;
        const char* dark;
        bool systemDark;
        bool forceLight;
        const char* expected;
    };
    const Case cases[] = {
        {"#112233", "#445566", false, false, "#112233"},
        {"#112233", "#445566", true, false, "#445566"},
        {"#112233", "#445566", true, true, "#112233"},
        // An empty or missing dark string falls back to the light one.
        {"#112233", "", true, false, "#112233"},
        {"#112233", nullptr, true, false, "#112233"},
        // Without a light string only the dark appearance has a colour.
        {"", "#445566", false, false, "nil"},
        {nullptr, "#445566", true, false, "#445566"},
        {"", "", true, false, "nil"},
        {nullptr, nullptr, false, false, "nil"},
    };
    for (const Case& c : cases) {
        UIApplication::setSystemAppearance(c.systemDark);
        LSSettings::shared()->setForceLightModeEnabled(c.forceLight);
        EXPECT_EQ(hexOf(LSColorForAppearance(c.light, c.dark)), c.expected)
            << (c.light ? c.light : "nil") << " / " << (c.dark ? c.dark : "nil") << ", system dark " << c.systemDark
            << ", forced light " << c.forceLight;
    }
}

// A controller whose view is not loaded makes its trait collection when asked
// when it overrides the style: the answer is only as long-lived as the
// reference the caller keeps to it.
TEST_F(ThemingGateTest, InterfaceStyleChangeOfAControllerWithoutItsView) {
    auto controller = UIViewController::create();
    controller->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    ASSERT_FALSE(controller->viewIfLoaded());
    auto light = UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyleLight);
    auto dark = UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyleDark);
    EXPECT_TRUE(LSInterfaceStyleChanged(controller.get(), light.get()));
    EXPECT_FALSE(LSInterfaceStyleChanged(controller.get(), dark.get()));
    EXPECT_FALSE(LSInterfaceStyleChanged(controller.get(), nullptr));
    EXPECT_FALSE(LSInterfaceStyleChanged(nullptr, light.get()));
}
