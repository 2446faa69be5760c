// The widget card: background, content scale and offsets, clipping and
// corners, canvas or web mode, and the keyed reload that does nothing when
// nothing changed.

#include "WidgetTestServer.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/widgets/LSWidgetEngine.h"
#include "lustrine/widgets/LSWidgetHostView.h"
#include "lustrine/widgets/LSWidgetStorage.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIKeyboard.h"
#include "support/FreshContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test gets its own container and a card of 375 by 130 points. Members are built before SetUp
// runs, so the container is in place before the first path or setting is asked for, and the card,
// declared last, is released before the container goes.
class WidgetHostViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        LSResetWidgetPathsForTesting();
        m_card = UIView::make<LSWidgetHostView>(CGRectMake(0, 0, 375, 130));
    }
    LSSettings* settings() const { return LSSettings::shared(); }

    FreshContainer m_container{"widget-host"};
    Strong<LSWidgetHostView> m_card;
};

TEST_F(WidgetHostViewTest, StartsBareAndMakesWhatTheModeNeeds) {
    // The two subviews are there before any settings are read. The background comes first, so it
    // lies behind the content, and the canvas or web view is made only when the card is
    // configured.
    EXPECT_EQ(m_card->subviews().size(), 2u);
    EXPECT_EQ(m_card->subviews()[0].get(), m_card->bgView());
    EXPECT_FALSE(m_card->canvas());
    EXPECT_FALSE(m_card->webView());
    settings()->setWidgetRenderMode(2);  // any mode but 1 is native
    m_card->configureFromSettings();
    ASSERT_TRUE(m_card->canvas());
    EXPECT_FALSE(m_card->webView());
    EXPECT_GT(m_card->canvas()->subviews().size(), 0u);
}

// The render count is the probe here. It stands at 1 after two equal calls, then goes to 2 for the
// height, 3 for the script, 4 for the forced call and 5 for the tick.
TEST_F(WidgetHostViewTest, SameSettingsRenderOnceAndChangesRenderAgain) {
    m_card->configureFromSettings();
    m_card->configureFromSettings();
    EXPECT_EQ(m_card->renderCount(), 1u);
    m_card->setFrame(CGRectMake(0, 0, 375, 150));
    m_card->configureFromSettings();
    EXPECT_EQ(m_card->renderCount(), 2u) << "a new height is a new key";
    settings()->setWidgetScript("addRect(0,0,10,10,'#FF0000')");
    m_card->configureFromSettings();
    EXPECT_EQ(m_card->renderCount(), 3u);
    // The earlier dashboard drawing must be gone: one addRect gives one subview, so a render
    // replaces the canvas's content and doesn't add to it.
    EXPECT_EQ(m_card->canvas()->subviews().size(), 1u);
    m_card->forceReconfigure();
    EXPECT_EQ(m_card->renderCount(), 4u);
    m_card->tickRefresh();
    EXPECT_EQ(m_card->renderCount(), 5u) << "a tick always draws afresh";
}

// The two modes fall back differently. Native mode answers template 0 for 2, -1 and 0 alike, while
// web mode answers template 3 when template 0 is chosen and otherwise keeps a page template such
// as 2.
TEST_F(WidgetHostViewTest, NativeScriptFallsBackToTheDashboard) {
    const std::string dashboard = LSWidgetEngine::templateScriptAtIndex(0);
    for (NSInteger tpl : {2, -1, 0}) {
        settings()->setWidgetTemplate(tpl);
        EXPECT_EQ(LSWidgetNativeScript(), dashboard) << tpl;
    }
    settings()->setWidgetRenderMode(1);
    settings()->setWidgetTemplate(0);
    EXPECT_EQ(LSWidgetHTMLPage(), LSWidgetEngine::templateScriptAtIndex(3));
    settings()->setWidgetTemplate(2);
    EXPECT_EQ(LSWidgetHTMLPage(), LSWidgetEngine::templateScriptAtIndex(2));
}

TEST_F(WidgetHostViewTest, BackgroundFrameOpacityAndCorner) {
    fs::path file = fs::path(LSWidgetRootPath()->str()) / "bg.png";
    // The stream is a temporary that closes at the end of this statement, so the whole picture is
    // on disk before the card reads it.
    std::ofstream(file, std::ios::binary) << WidgetPNG(8, 8, {0, 0, 255, 255});
    settings()->setWidgetBackgroundAsset("bg.png");
    settings()->setWidgetBackgroundHeight(120);
    settings()->setWidgetBackgroundOpacity(40);
    m_card->configureFromSettings();
    EXPECT_TRUE(m_card->bgView()->image());
    // The height of 120 is centred in the card's 130, which leaves (130 - 120) / 2 = 5 points
    // above. The opacity setting is a percentage, so 40 becomes an alpha of 0.4.
    EXPECT_EQ(m_card->bgView()->frame(), CGRectMake(0, 5, 375, 120));
    EXPECT_NEAR(m_card->bgView()->alpha(), 0.4, 1e-6);
    EXPECT_EQ(m_card->bgView()->contentMode(), UIViewContentModeScaleAspectFill);
    // Clipping of the background follows its corner setting: off while no corner is set, on once
    // the corner is 10.
    EXPECT_FALSE(m_card->bgView()->clipsToBounds());
    settings()->setWidgetBackgroundCorner(10);
    m_card->configureFromSettings();
    EXPECT_TRUE(m_card->bgView()->clipsToBounds());
    EXPECT_EQ(m_card->bgView()->layer()->cornerRadius(), 10);
    settings()->setWidgetBackgroundAsset("missing.png");
    m_card->configureFromSettings();
    // A file that can't be found clears the picture drawn before; the old one must not stay.
    EXPECT_FALSE(m_card->bgView()->image());
}

// Clipping and corners are separate settings: with clipping off the layer still gets its radius of
// 14.
TEST_F(WidgetHostViewTest, ClippingCornersScaleAndOffsets) {
    settings()->setWidgetClipEnabled(false);
    settings()->setWidgetCornerEnabled(true);
    settings()->setWidgetContentScale(0.5);
    settings()->setWidgetContentOffsetX(20);
    settings()->setWidgetContentOffsetY(-10);
    settings()->setWidgetInteractiveEnabled(true);
    m_card->configureFromSettings();
    EXPECT_FALSE(m_card->clipsToBounds());
    EXPECT_EQ(m_card->layer()->cornerRadius(), 14);
    EXPECT_FALSE(m_card->isUserInteractionEnabled()) << "native mode never takes touches";
    // Scaled about the centre, then moved by the offsets in points.
    const CGRect f = m_card->contentContainer()->frame();
    // Half of 375 by 130 is 187.5 by 65. Centred, that starts at (375 - 187.5) / 2 = 93.75 and
    // (130 - 65) / 2 = 32.5, and the offsets are added unscaled.
    EXPECT_DOUBLE_EQ(f.size.width, 187.5);
    EXPECT_DOUBLE_EQ(f.size.height, 65);
    EXPECT_DOUBLE_EQ(f.origin.x, 93.75 + 20);
    EXPECT_DOUBLE_EQ(f.origin.y, 32.5 - 10);
}

// Calls made while the keyboard is up are dropped without recording their key. Otherwise the
// configure after hiding would see nothing new and the count would stay at 0.
TEST_F(WidgetHostViewTest, NothingChangesWhileTheKeyboardIsUp) {
    LSKeyboardShow();
    m_card->configureFromSettings();
    m_card->tickRefresh();
    EXPECT_FALSE(m_card->canvas());
    EXPECT_EQ(m_card->renderCount(), 0u);
    LSKeyboardHide();
    m_card->configureFromSettings();
    EXPECT_EQ(m_card->renderCount(), 1u);
}

// The dashboard's bars are drawn where its script puts them.
TEST_F(WidgetHostViewTest, DashboardRendersItsBars) {
    m_card->configureFromSettings();
    CGImageRef image = LSRenderLayer(m_card->layer(), 1);
    ASSERT_TRUE(image);
    // The script is run again at the card's own size, so the coordinates it answers are those the
    // card drew with.
    Strong<NSArray> elements = LSWidgetEngine::executeScript(LSWidgetEngine::templateScriptAtIndex(0), 375, 130);
    int bars = 0;
    for (NSUInteger i = 0; i < elements->count(); ++i) {
        auto* e = objc::as<NSDictionary>(elements->objectAtIndex(i));
        if (NSTyped::stringFor(e, "type")->str() != "progress") continue;
        const double x = NSTyped::doubleFor(e, "x", 0), y = NSTyped::doubleFor(e, "y", 0), h = NSTyped::doubleFor(e, "h", 0);
        Strong<UIColor> fg = LSWidgetColorFromString(NSTyped::stringFor(e, "fg"));
        CGFloat r, g, b, a;
        fg->getRed(&r, &g, &b, &a);
        // At scale 1 a point is a pixel. The probe sits 2 points in from the left end and at half
        // height, which is inside the filled part of the bar.
        const CGPixel p = CGImageGetPixel(image, static_cast<size_t>(x + 2), static_cast<size_t>(y + h / 2));
        EXPECT_NEAR(p.r, r * 255, 2);
        EXPECT_NEAR(p.g, g * 255, 2);
        EXPECT_NEAR(p.b, b * 255, 2);
        ++bars;
    }
    // Without this count the test would pass when the script gave no bars at all.
    EXPECT_EQ(bars, 3);
}

} // namespace
