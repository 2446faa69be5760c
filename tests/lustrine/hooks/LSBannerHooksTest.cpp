// The user's skin on the in-app banner: its size from the width share and
// the picture's aspect, its frame with the user's offsets, the avatar, title
// and message laid out on it with their fonts and colours, the host's
// content hidden under it and all of it shown again when the skin goes
// (switched off, or its picture gone), the host's round mask left off, the
// controller's pass that centres it, and the banner as a person sees it.

#include "support/HookTestSupport.h"
#include "support/ThemedHost.h"

#include "host/controllers/MMInAppNotifyViewController.h"
#include "host/data/HostData.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/pages/LSBannerHooks.h"
#include "lustrine/hooks/pages/LSSkinnedBannerView.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using hooktest::componentsOf;
using hooktest::RGBA;
using themedhost::png;

constexpr CGPixel kSkin{200, 60, 160, 255};
/// The host's banner is 16 points narrower than the screen.
constexpr CGFloat kBannerWidth = 393 - 16, kBannerHeight = 72;

bool near(const CGPixel& a, const CGPixel& b, int tolerance = 3) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

bool near(const CGRect& a, const CGRect& b) {
    auto close = [](CGFloat x, CGFloat y) { return std::fabs(x - y) < 1e-6; };
    return close(a.origin.x, b.origin.x) && close(a.origin.y, b.origin.y) && close(a.size.width, b.size.width) &&
           close(a.size.height, b.size.height);
}

std::string describe(const CGRect& r) {
    return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + " " + std::to_string(r.size.width) + "x" +
           std::to_string(r.size.height);
}

#define EXPECT_FRAME(actual, expected) EXPECT_TRUE(near(actual, expected)) << describe(actual) << " != " << describe(expected)

std::string text(NSString* s) { return s ? s->str() : std::string(); }

void writeSkin(const std::string& name, CGPixel colour, size_t width, size_t height) {
    ASSERT_TRUE(LSEnsureDirectory(LSBannerAssetsPath()));
    themedhost::writeBytes(LSBannerAssetsPath()->str() + "/" + name, png(colour, width, height));
}

class BannerHooksTest : public ThemedHostTest {
protected:
    /// The host started with the banner skin `skin.png` (300 × 100) chosen,
    /// the group chat open, and the data set's message from Mia arriving.
    void startWithSkin(HostAppearance look = HostAppearance::Light) {
        writeSkin("skin.png", kSkin, 300, 100);
        LSSettings* settings = LSSettings::shared();
        settings->setBannerEnabled(YES);
        settings->setBannerLightBgAsset(NSStr("skin.png"));
        start(look);
        show("chat");
        arrive();
    }
    static void arrive() {
        ASSERT_NE(HostReceiveBannerMessage(), nullptr);
        HostRunUntilIdle();
    }
    static MMInAppNotifyViewController* controller() { return HostInAppNotifyMgr()->controller(); }
    static MMInAppNotifyBannerView* banner() { return controller() ? controller()->msgPushNotifyView() : nullptr; }
    static LSSkinnedBannerView* skin() {
        return banner() ? objc::as<LSSkinnedBannerView>(objc::objc_getAssociatedObject(banner(), &LSBannerSkinViewKey))
                        : nullptr;
    }
    /// Sizes the banner again as its controller does.
    static void sizeBanner() { objc::send<void>(banner(), SEL_("sizeToFitWidth:"), kBannerWidth); }
    /// The banner and its controller laid out once more, as on the host's
    /// next pass.
    static void relayout() {
        controller()->view()->setNeedsLayout();
        banner()->setNeedsLayout();
        HostRunUntilIdle();
    }
    static std::vector<UIView*> hostContent() {
        std::vector<UIView*> views;
        for (const Strong<UIView>& v : banner()->contentView()->subviews()) views.push_back(v.get());
        return views;
    }
};

TEST_F(BannerHooksTest, TheSkinsSizeIsAShareOfTheBannersWidthAndFollowsThePicturesAspect) {
    startWithSkin();
    struct Case {
        const char* name;
        NSInteger percent;
        size_t width, height;
        CGFloat skinWidth, skinHeight;
    };
    const CGFloat w = kBannerWidth;
    const Case cases[] = {
        {"default share, 3:1", 86, 300, 100, 0.86 * w, 0.86 * w / 3},
        {"below the least share", 10, 300, 100, 0.2 * w, 0.2 * w / 3},
        {"above the whole width", 150, 300, 100, w, w / 3},
        {"very wide", 100, 2000, 100, w, w / 20},
        {"very tall", 100, 10, 200, w, w / 0.1},
    };
    LSSettings* settings = LSSettings::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("case-") + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        writeSkin(file, kSkin, c.width, c.height);
        settings->setBannerLightBgAsset(NSStr(file));
        // Written past the store's own bounds, as an older version may have.
        NSUserDefaults::standardUserDefaults()->setInteger(c.percent, "com.vantrell.banner.width");
        sizeBanner();
        EXPECT_NEAR(LSBannerSkinSize().width, c.skinWidth, 1e-9);
        EXPECT_NEAR(LSBannerSkinSize().height, c.skinHeight, 1e-9);
    }

    // No size without a picture: no reference, a missing file, a name that
    // would leave the folder, or the feature off.
    writeSkin("../escaped.png", kSkin, 300, 100);
    for (const char* reference : {"", "   ", "missing.png", "../escaped.png", "lsa:nothing"}) {
        SCOPED_TRACE(reference);
        settings->setBannerLightBgAsset(NSStr(reference));
        sizeBanner();
        EXPECT_EQ(LSBannerSkinSize().width, 0);
        EXPECT_EQ(LSBannerSkinSize().height, 0);
    }
    settings->setBannerLightBgAsset(NSStr(" skin.png "));
    sizeBanner();
    EXPECT_GT(LSBannerSkinSize().height, 0) << "the reference is trimmed";
    settings->setBannerEnabled(NO);
    sizeBanner();
    EXPECT_EQ(LSBannerSkinSize().width, 0);
}

TEST_F(BannerHooksTest, AThemeAccessoryServesAsTheSkin) {
    installTheme("banner.theme", {{"accessories/ribbon.lsa", png(kSkin, 400, 100)}});
    LSSettings::shared()->setBannerEnabled(YES);
    LSSettings::shared()->setBannerLightBgAsset(NSStr("lsa:ribbon"));
    start();
    show("chat");
    arrive();
    EXPECT_NEAR(LSBannerSkinSize().height, 0.86 * kBannerWidth / 4, 1e-9);
    ASSERT_NE(skin(), nullptr);
    EXPECT_NE(skin()->skinView()->image(), nullptr);
}

TEST_F(BannerHooksTest, TheSkinLiesOverTheBannerWithTheSendersAvatarTitleAndMessage) {
    LSSettings* settings = LSSettings::shared();
    settings->setBannerLeftOffset(6);
    settings->setBannerTopOffset(-4);
    startWithSkin();
    ASSERT_NE(skin(), nullptr);
    EXPECT_EQ(skin()->superview(), banner());
    EXPECT_EQ(banner()->subviews().back().get(), skin()) << "in front of the host's content";
    const CGFloat W = 0.86 * kBannerWidth, H = W / 3;
    EXPECT_FRAME(skin()->frame(), CGRectMake((kBannerWidth - W) / 2 + 6, (kBannerHeight - H) / 2 - 4, W, H));
    EXPECT_FALSE(skin()->isUserInteractionEnabled());

    // The four views, back to front, on the skin's bounds.
    ASSERT_EQ(skin()->subviews().size(), 4u);
    EXPECT_EQ(skin()->subviews()[0].get(), skin()->skinView());
    EXPECT_EQ(skin()->subviews()[3].get(), skin()->messageView());
    EXPECT_FRAME(skin()->skinView()->frame(), CGRectMake(0, 0, W, H));
    EXPECT_EQ(skin()->skinView()->contentMode(), UIViewContentModeScaleToFill);
    const CGFloat side = 0.32 * H;
    EXPECT_FRAME(skin()->avatarView()->frame(), CGRectMake(0.06 * W, 0.18 * H, side, side));
    EXPECT_NEAR(skin()->avatarView()->layer()->cornerRadius(), side * 0.22, 1e-9);
    EXPECT_EQ(skin()->avatarView()->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_TRUE(skin()->avatarView()->clipsToBounds());
    EXPECT_FRAME(skin()->titleView()->frame(), CGRectMake(0.22 * W, 0.18 * H, 0.68 * W, 13 + 6));
    EXPECT_FRAME(skin()->messageView()->frame(), CGRectMake(0.22 * W, 0.47 * H, 0.7 * W, 11 + 6));

    // What the host shows, drawn by the skin instead.
    EXPECT_EQ(text(skin()->titleView()->text()), "Mia");
    EXPECT_EQ(text(skin()->messageView()->text()), HostDefaultDataSet().bannerMessage.text);
    EXPECT_EQ(skin()->avatarView()->image(), banner()->notifyItem()->m_customIconImage.get());
    EXPECT_EQ(skin()->titleView()->font()->pointSize(), 13);
    EXPECT_EQ(skin()->titleView()->font()->weight(), UIFontWeightSemibold);
    EXPECT_EQ(skin()->messageView()->font()->pointSize(), 11);
    EXPECT_EQ(skin()->messageView()->font()->weight(), UIFontWeightRegular);
    const RGBA title = componentsOf(skin()->titleView()->textColor());
    EXPECT_NEAR(title.r, 0x11 / 255.0, 1e-6);
    const RGBA message = componentsOf(skin()->messageView()->textColor());
    EXPECT_NEAR(message.r, 0x66 / 255.0, 1e-6);

    // The host's content hidden, its mask and clipping off.
    for (UIView* view : hostContent()) EXPECT_TRUE(view->isHidden());
    EXPECT_TRUE(banner()->headImageView()->isHidden());
    EXPECT_TRUE(banner()->titleLabel()->isHidden());
    EXPECT_FALSE(banner()->contentView()->isHidden());
    EXPECT_TRUE(hooktest::isClear(banner()->contentView()));
    EXPECT_EQ(banner()->maskContainerView()->layer()->mask(), nullptr);
    EXPECT_FALSE(banner()->clipsToBounds());

    // The host's sizing pass leaves its mask off while the skin is shown.
    objc::send<void>(controller(), SEL_("relayoutUI"));
    EXPECT_EQ(banner()->maskContainerView()->layer()->mask(), nullptr);
}

TEST_F(BannerHooksTest, SettingsChangeTheSkinsTextsAvatarFontsAndColours) {
    startWithSkin();
    LSSettings* settings = LSSettings::shared();
    settings->setBannerHideAvatar(YES);
    settings->setBannerTitleFontSize(5);
    settings->setBannerMessageFontSize(20);
    NSUserDefaults::standardUserDefaults()->setObject(NSStr("  "), "com.vantrell.banner.titleColor");
    settings->setBannerMessageColorHex(NSStr(" #00FF00 "));
    banner()->titleLabel()->setText(static_cast<NSString*>(nullptr));
    relayout();
    ASSERT_NE(skin(), nullptr);
    EXPECT_EQ(skin()->avatarView()->image(), nullptr);
    EXPECT_EQ(text(skin()->titleView()->text()), "");
    EXPECT_NE(skin()->titleView()->text(), nullptr) << "an empty text, not none";
    EXPECT_EQ(text(skin()->messageView()->text()), HostDefaultDataSet().bannerMessage.text);
    EXPECT_EQ(skin()->titleView()->font()->pointSize(), 8);
    EXPECT_NEAR(skin()->titleView()->frame().size.height, 8 + 6, 1e-9);
    EXPECT_EQ(skin()->messageView()->font()->pointSize(), 20);
    const RGBA title = componentsOf(skin()->titleView()->textColor());
    const RGBA label = componentsOf(UIColor::labelColor());
    EXPECT_NEAR(title.r, label.r, 1e-6);
    const RGBA message = componentsOf(skin()->messageView()->textColor());
    EXPECT_NEAR(message.g, 1, 1e-6);
    EXPECT_NEAR(message.r, 0, 1e-6);

    // Without the notification's icon the avatar is the picture in the
    // host's avatar view.
    settings->setBannerHideAvatar(NO);
    Strong<UIImage> inHead(banner()->headImageView()->image());
    banner()->notifyItem()->m_customIconImage = nullptr;
    relayout();
    EXPECT_EQ(skin()->avatarView()->image(), inHead.get());
}

TEST_F(BannerHooksTest, WithTheSkinSwitchedOffTheReusedBannerShowsTheHostsContentAgain) {
    startWithSkin();
    ASSERT_NE(skin(), nullptr);
    // A view the host shows beside its own, and one the host keeps hidden.
    Strong<UIView> shown = UIView::make(CGRectMake(300, 10, 20, 20));
    Strong<UIView> keptHidden = UIView::make(CGRectMake(300, 40, 20, 20));
    keptHidden->setHidden(true);
    banner()->contentView()->addSubview(shown.get());
    banner()->contentView()->addSubview(keptHidden.get());
    relayout();
    EXPECT_TRUE(shown->isHidden());
    Weak<UIView> oldSkin(skin());

    LSSettings::shared()->setBannerEnabled(NO);
    ASSERT_NE(HostReceiveTextMessage("wxid_a7k2m9q4", "wxid_a7k2m9q4", "评审改到四点"), nullptr);
    HostRunUntilIdle();
    EXPECT_EQ(skin(), nullptr);
    Strong<UIView> old = oldSkin.lock();
    EXPECT_TRUE(!old || !old->superview()) << "the old skin left the banner";
    for (UIView* view : {banner()->contentView(), banner()->maskContainerView(),
                         static_cast<UIView*>(banner()->headImageView()), static_cast<UIView*>(banner()->titleLabel()),
                         static_cast<UIView*>(banner()->messageLabel()), shown.get()}) {
        EXPECT_FALSE(view->isHidden());
        EXPECT_EQ(view->alpha(), 1);
    }
    EXPECT_TRUE(keptHidden->isHidden()) << "the skin never hid it";
    EXPECT_EQ(text(banner()->titleLabel()->text()), "陈思远");
    EXPECT_NE(banner()->maskContainerView()->layer()->mask(), nullptr) << "the host's round mask is back";
}

TEST_F(BannerHooksTest, APictureThatIsGoneTakesTheSkinAwayAndShowsEveryViewItHid) {
    startWithSkin();
    Strong<UIView> shown = UIView::make(CGRectMake(300, 10, 20, 20));
    banner()->contentView()->addSubview(shown.get());
    relayout();
    ASSERT_TRUE(shown->isHidden());
    LSSettings::shared()->setBannerLightBgAsset(NSStr("gone.png"));
    sizeBanner();
    relayout();
    EXPECT_EQ(skin(), nullptr);
    for (UIView* view : hostContent()) EXPECT_FALSE(view->isHidden());
    EXPECT_FALSE(banner()->headImageView()->isHidden());
    // Without a skin the host's labels take the banner's colours.
    const RGBA title = componentsOf(banner()->titleLabel()->textColor());
    EXPECT_NEAR(title.r, 0x11 / 255.0, 1e-6);
}

TEST_F(BannerHooksTest, TheControllersPassCentresTheSkinAndTheBannersNextPassAddsTheOffsets) {
    LSSettings::shared()->setBannerLeftOffset(10);
    LSSettings::shared()->setBannerTopOffset(8);
    startWithSkin();
    const CGFloat W = 0.86 * kBannerWidth, H = W / 3;
    const CGRect centred = CGRectMake((kBannerWidth - W) / 2, (kBannerHeight - H) / 2, W, H);
    objc::send<void>(controller(), SEL_("lsApplyBannerMask"));
    EXPECT_FRAME(skin()->frame(), centred);
    banner()->maskContainerView()->layer()->setMask(CALayer::layer());
    banner()->setClipsToBounds(true);
    objc::send<void>(controller(), SEL_("lsApplyBannerMask"));
    EXPECT_EQ(banner()->maskContainerView()->layer()->mask(), nullptr);
    EXPECT_FALSE(banner()->clipsToBounds());
    // Only the controller's view laid out again: the banner follows in the
    // same pass and puts the offsets back.
    controller()->view()->setNeedsLayout();
    HostRunUntilIdle();
    EXPECT_FRAME(skin()->frame(), CGRectOffset(centred, 10, 8));
}

TEST_F(BannerHooksTest, ABannerWithoutContentViewKeepsTheHostsContentAndNoSkin) {
    startWithSkin();
    ASSERT_NE(skin(), nullptr);
    // A host whose banner answers no content view: the skin that loads has
    // nowhere to go, and the kept one goes.
    static objc::Original<UIView*()> s_original;
    MSHookMessageEx(MMInAppNotifyBannerView::class_(), SEL_("contentView"), +[](UIView*, SEL) -> UIView* { return nullptr; },
                    &s_original);
    relayout();
    EXPECT_EQ(skin(), nullptr);
    EXPECT_GT(LSBannerSkinSize().height, 0) << "the picture itself loads";
    EXPECT_FALSE(banner()->titleLabel()->isHidden());
    EXPECT_FALSE(banner()->headImageView()->isHidden());
    for (UIView* view : hostContent()) EXPECT_FALSE(view->isHidden());
}

/// The banner as a person sees it, in each appearance: the skin's colour
/// behind the avatar, the sender's name and the text, none of the host's
/// own banner around it.
class BannerRenderTest : public BannerHooksTest, public ::testing::WithParamInterface<HostAppearance> {};

TEST_P(BannerRenderTest, TheSkinIsDrawnBehindTheSenderAndTheText) {
    const bool dark = GetParam() == HostAppearance::Dark;
    startWithSkin(GetParam());
    relayout();
    CGImageRef image = LSRenderLayer(HostKeyWindow()->layer(), 1);
    ASSERT_TRUE(image);
    if (const char* dir = std::getenv("LUSTRINE_TEST_RENDERS")) {
        std::vector<uint8_t> bytes = CGImageCreatePNGData(image);
        std::ofstream(std::filesystem::path(dir) / (std::string("banner-skin-") + (dark ? "dark" : "light") + ".png"),
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const CGRect onScreen = skin()->convertRectToView(skin()->bounds(), HostKeyWindow());
    auto at = [&](CGFloat fx, CGFloat fy) {
        return CGImageGetPixel(image, size_t(onScreen.origin.x + fx * onScreen.size.width),
                               size_t(onScreen.origin.y + fy * onScreen.size.height));
    };
    // The skin where nothing lies on it: near its corners and right edge.
    for (auto [fx, fy] : {std::pair{0.03, 0.9}, {0.97, 0.1}, {0.97, 0.9}, {0.5, 0.85}}) {
        EXPECT_TRUE(near(at(fx, fy), kSkin)) << fx << "," << fy;
    }
    // The avatar over it.
    EXPECT_FALSE(near(at(0.06 + 0.32 / 3 / 2, 0.18 + 0.32 / 2), kSkin)) << "the avatar";
    // The title and the message: dark text on the skin, the skin between
    // the letters.
    auto row = [&](CGFloat fy, CGFloat from, CGFloat to, int* darkPixels, int* skinPixels) {
        const size_t y = size_t(onScreen.origin.y + fy * onScreen.size.height);
        for (size_t x = size_t(onScreen.origin.x + from * onScreen.size.width);
             x < size_t(onScreen.origin.x + to * onScreen.size.width); ++x) {
            const CGPixel p = CGImageGetPixel(image, x, y);
            if (near(p, kSkin)) ++*skinPixels;
            else if (p.r < 150 && p.g < 150 && p.b < 150) ++*darkPixels;
        }
    };
    int titleDark = 0, titleSkin = 0;
    for (CGFloat fy = 0.2; fy < 0.18 + 19 / onScreen.size.height; fy += 0.01) row(fy, 0.22, 0.4, &titleDark, &titleSkin);
    EXPECT_GT(titleDark, 5);
    EXPECT_GT(titleSkin, 50);
    int messageDark = 0, messageSkin = 0;
    for (CGFloat fy = 0.49; fy < 0.47 + 17 / onScreen.size.height; fy += 0.01) row(fy, 0.22, 0.9, &messageDark, &messageSkin);
    EXPECT_GT(messageDark, 5);
    EXPECT_GT(messageSkin, 50);
    // The host's own banner does not show beside the skin: there the
    // screen is as it is without a banner.
    const CGRect bannerOnScreen = banner()->convertRectToView(banner()->bounds(), HostKeyWindow());
    const size_t bx = size_t(bannerOnScreen.origin.x + 4), by = size_t(CGRectGetMidY(bannerOnScreen));
    const CGPixel beside = CGImageGetPixel(image, bx, by);
    HostInAppNotifyMgr()->hideNotify();
    HostRunUntilIdle();
    CGImageRef without = LSRenderLayer(HostKeyWindow()->layer(), 1);
    EXPECT_TRUE(near(beside, CGImageGetPixel(without, bx, by), 2));
}

INSTANTIATE_TEST_SUITE_P(Looks, BannerRenderTest, ::testing::Values(HostAppearance::Light, HostAppearance::Dark),
                         [](const auto& info) { return info.param == HostAppearance::Dark ? "Dark" : "Light"; });

} // namespace
