// The main settings screen, reached from the host's settings as a person
// does: its cards where they belong, the entry-mode sheet, the notice and
// the changelog, the copy toast, the rows that open later screens, and a
// content that follows the settings and the appearance.

#include "SettingsHostSupport.h"

#include "lustrine/core/LSThemeRegistry.h"
#include "lustrine/settings/LSChangelog.h"
#include "lustrine/settings/LSMainSettingsTexts.h"
#include "lustrine/settings/LSMainSettingsVC.h"
#include "lustrine/settings/LSOwnAccount.h"
#include "lustrine/themecenter/LSThemeCenterVC.h"
#include "lustrine/ui/LSGlassCard.h"
#include "lustrine/ui/LSSettingsStyle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/UISwitch.h"

#include <filesystem>
#include <fstream>

namespace {

bool near(const CGRect& a, const CGRect& b) {
    return std::abs(a.origin.x - b.origin.x) < 1e-6 && std::abs(a.origin.y - b.origin.y) < 1e-6 &&
           std::abs(a.size.width - b.size.width) < 1e-6 && std::abs(a.size.height - b.size.height) < 1e-6;
}

std::vector<UILabel*> labelsIn(UIView* root) {
    std::vector<UILabel*> out;
    std::function<void(UIView*)> walk = [&](UIView* v) {
        if (auto* l = objc::as<UILabel>(v)) out.push_back(l);
        for (const Strong<UIView>& s : v->subviews()) walk(s.get());
    };
    walk(root);
    return out;
}

UILabel* labelWithText(UIView* root, std::string_view text) {
    for (UILabel* l : labelsIn(root)) {
        if (l->text() && l->text()->view() == text) return l;
    }
    return nullptr;
}

void tap(UIView* view) {
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->gestureRecognizers().empty());
    auto* tap = objc::as<UITapGestureRecognizer>(view->gestureRecognizers().front().get());
    ASSERT_NE(tap, nullptr);
    tap->simulateTap(CGPointMake(5, 5));
    HostRunUntilIdle();
}

class MainSettingsTest : public SettingsHostTest {
protected:
    LSMainSettingsVC* open() {
        start(false);
        show("settings");
        EXPECT_TRUE(tapRow(visiblePage(), kLSEntryTitle));
        return objc::as<LSMainSettingsVC>(visiblePage());
    }
};

TEST_F(MainSettingsTest, TheCardsStandWhereTheLayoutPutsThem) {
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title()->str(), kLSEntryTitle);
    UIScrollView* scroll = screen->mainScroll();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(screen->view()->subviews().front()->tag(), kLSBackdropTag);

    auto* mainSwitch = objc::as<UISwitch>(scroll->viewWithTag(kLSMainSwitchTag));
    ASSERT_NE(mainSwitch, nullptr);
    EXPECT_TRUE(mainSwitch->isOn());
    auto* header = objc::as<LSGlassCard>(mainSwitch->superview());
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(near(header->frame(), CGRectMake(16, 92, 361, 140)));
    EXPECT_EQ(header->glassStyle(), 1);
    EXPECT_EQ(mainSwitch->frame().origin.x, 361 - 16 - mainSwitch->frame().size.width);

    const CGFloat w = (361 - 10) / 2.0;
    auto* themeDock = objc::as<LSGlassCard>(scroll->viewWithTag(kLSDockThemeTag));
    auto* personalDock = objc::as<LSGlassCard>(scroll->viewWithTag(kLSDockPersonaliseTag));
    ASSERT_NE(themeDock, nullptr);
    ASSERT_NE(personalDock, nullptr);
    EXPECT_TRUE(near(themeDock->frame(), CGRectMake(16, 250, w, 0.88 * w)));
    EXPECT_TRUE(near(personalDock->frame(), CGRectMake(16 + w + 10, 250, w, 0.88 * w)));
    EXPECT_EQ(themeDock->glassStyle(), 2);
    EXPECT_NE(labelWithText(themeDock, kLSDockThemeTitle), nullptr);
    EXPECT_NE(labelWithText(personalDock, kLSDockPersonaliseTitle), nullptr);

    const CGFloat y1 = 250 + 0.88 * w + 18;
    UIView* colour = scroll->viewWithTag(kLSColourCardTag);
    UIView* entry = scroll->viewWithTag(kLSEntryCardTag);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(near(colour->frame(), CGRectMake(16, y1, 361, 50)));
    EXPECT_NE(labelWithText(colour, kLSColourCardFollow), nullptr);
    EXPECT_TRUE(near(entry->frame(), CGRectMake(16, y1 + 64, 361, 50)));
    EXPECT_NE(labelWithText(entry, kLSEntryModeBoth), nullptr);
    UIView* notice = scroll->viewWithTag(kLSNoticeRowTag);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(near(notice->superview()->frame(), CGRectMake(16, y1 + 128, 361, 96)));
    EXPECT_TRUE(near(scroll->viewWithTag(kLSChangelogRowTag)->frame(), CGRectMake(0, 48, 361, 48)));

    const CGFloat y4 = y1 + 128 + 110;
    UILabel* footer = labelWithText(scroll, kLSFooterVersion);
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(near(footer->frame(), CGRectMake(0, y4, 393, 14)));
    EXPECT_NE(labelWithText(scroll, kLSFooterNotice), nullptr);
    EXPECT_NEAR(scroll->contentSize().height, y4 + 90, 1e-6);
    UIView* outline = scroll->subviews().front().get();
    EXPECT_NEAR(outline->frame().size.height, y4 + 60, 1e-6);

    // The screen's own backdrop: its first two glows carry a second colour.
    UIView* backdrop = screen->view()->subviews().front().get();
    ASSERT_EQ(backdrop->layer()->sublayers().size(), 4u);
    const std::vector<double> stops[] = {{0, 0.4, 0.75}, {0, 0.4, 0.75}, {0, 0.65}, {0, 0.6}};
    for (size_t i = 0; i < 4; ++i) {
        auto* glow = objc::as<CAGradientLayer>(backdrop->layer()->sublayers()[i].get());
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->locations(), stops[i]) << i;
        EXPECT_EQ(glow->colors().size(), stops[i].size()) << i;
    }
    EXPECT_NEAR(CGColorGetAlpha(objc::as<CAGradientLayer>(backdrop->layer()->sublayers()[0].get())->colors()[1]), 0.10, 1e-6);

    // On a short screen the outline keeps 10 points from the bottom.
    screen->view()->setFrame(CGRectMake(0, 0, 393, 600));
    screen->buildMainUI();
    EXPECT_EQ(scroll->subviews().front()->frame().size.height, 590);
}

TEST_F(MainSettingsTest, WithoutThePromotionNothingShowsAndItsFlagStaysUnset) {
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    advance(1);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey("com.lustrine.freePromoShown"));
}

TEST_F(MainSettingsTest, AStoredEntryModeOutsideItsRangeShowsAsTheNearestMode) {
    NSUserDefaults::standardUserDefaults()->setInteger(7, "com.vantrell.entry.mode");
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    UIView* entry = screen->mainScroll()->viewWithTag(kLSEntryCardTag);
    EXPECT_NE(labelWithText(entry, kLSEntryModeManagerOnly), nullptr);
    tap(entry);
    UIAlertController* sheet = alert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), UIAlertControllerStyleActionSheet);
    EXPECT_EQ(sheet->title()->str(), kLSEntryCardTitle);
    EXPECT_EQ(sheet->message()->str(), kLSEntrySheetMessage);
    Strong<NSArray> actions = sheet->actions();
    ASSERT_EQ(actions->count(), 4u);
    const UIAlertActionStyle expected[] = {UIAlertActionStyleDefault, UIAlertActionStyleDefault,
                                           UIAlertActionStyleDestructive, UIAlertActionStyleCancel};
    for (NSUInteger i = 0; i < 4; ++i) EXPECT_EQ(objc::as<UIAlertAction>(actions->objectAtIndex(i))->style(), expected[i]) << i;

    // Choosing a mode stores it, shows it and asks to restart.
    ASSERT_TRUE(sheet->triggerAction(kLSEntryModeRowOnly));
    HostRunUntilIdle();
    EXPECT_EQ(LSSettings::shared()->entryMode(), 1);
    EXPECT_NE(labelWithText(screen->mainScroll()->viewWithTag(kLSEntryCardTag), kLSEntryModeRowOnly), nullptr);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title()->str(), kLSRestartPromptTitle);
    ASSERT_TRUE(alert()->triggerAction(kLSLater));
    EXPECT_FALSE(HostPendingExitRequest().requested);
}

TEST_F(MainSettingsTest, TheNoticeAndTheChangelogOpenFromTheirRows) {
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(screen->mainScroll()->viewWithTag(kLSNoticeRowTag));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title()->str(), kLSNoticeRowTitle);
    const std::string message = alert()->message()->str();
    size_t at = 0;
    for (const char* paragraph : {kLSNoticeParagraph1, kLSNoticeParagraph2, kLSNoticeParagraph3, kLSNoticeParagraph4,
                                  kLSNoticeParagraph5}) {
        const size_t found = message.find(paragraph, at);
        ASSERT_NE(found, std::string::npos) << paragraph;
        if (at) {
            EXPECT_EQ(message.substr(found - 2, 2), "\n\n");
        }
        at = found;
    }
    ASSERT_TRUE(alert()->triggerAction(kLSNoticeAcknowledge));
    HostRunUntilIdle();

    tap(screen->mainScroll()->viewWithTag(kLSChangelogRowTag));
    advance(kLSPushDuration + 0.05);
    UIViewController* changelog = visiblePage();
    ASSERT_NE(changelog, screen);
    EXPECT_EQ(changelog->title()->str(), kLSChangelogRowTitle);
    Strong<NSArray> entries = LSChangelogEntries();
    EXPECT_EQ(entries->count(), 13u);
    EXPECT_NE(labelWithText(changelog->view(), "Lus v1.6.2"), nullptr);
    EXPECT_NE(labelWithText(changelog->view(), "Lus v1.4.8"), nullptr);

    EXPECT_STREQ(LSChangelogTagHex(NSStr(kLSChangelogTagNew)), "6A9FD6");
    EXPECT_STREQ(LSChangelogTagHex(NSStr(kLSChangelogTagImproved)), "52B788");
    EXPECT_STREQ(LSChangelogTagHex(NSStr(kLSChangelogTagFixed)), "F59E0B");
    Strong<UIViewController> empty = LSMakeChangelogScreen(NSArray::array());
    auto* emptyScroll = objc::as<UIScrollView>(empty->view()->subviews().back().get());
    ASSERT_NE(emptyScroll, nullptr);
    EXPECT_EQ(emptyScroll->contentSize().height, 46);
}

TEST_F(MainSettingsTest, TwoLongPressesCopyTheAccountIdAndEachToastGoesAway) {
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    Strong<NSString> wxid = LSCurrentWxid();
    ASSERT_GT(wxid->length(), 0u);
    UILabel* idLabel = labelWithText(screen->mainScroll(), wxid->view());
    ASSERT_NE(idLabel, nullptr);
    auto* press = objc::as<UILongPressGestureRecognizer>(idLabel->gestureRecognizers().front().get());
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->minimumPressDuration(), 0.5);
    // Too short a press copies nothing.
    UIPasteboard::generalPasteboard()->setString("before");
    press->simulatePress(CGPointMake(2, 2), 0.2);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string()->str(), "before");

    press->simulatePress(CGPointMake(2, 2), 0.6);
    press->simulatePress(CGPointMake(2, 2), 0.6);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string()->str(), wxid->str());
    auto toasts = [&] {
        int n = 0;
        for (const Strong<UIView>& v : screen->view()->subviews()) n += v->tag() == kLSCopyToastTag;
        return n;
    };
    ASSERT_EQ(toasts(), 2);
    UIView* toast = screen->view()->viewWithTag(kLSCopyToastTag);
    EXPECT_EQ(toast->frame().origin.y, 100);
    EXPECT_EQ(toast->frame().size.height, 30);
    EXPECT_NEAR(CGRectGetMidX(toast->frame()), 393 / 2.0, 1e-6);
    advance(0.25);
    EXPECT_EQ(toasts(), 2);
    advance(1.3);
    EXPECT_EQ(toasts(), 0);
}

TEST_F(MainSettingsTest, RowsOfScreensStillToComeShowANoticeAndTheThemeCardAndRowOpenTheThemeCentre) {
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    for (NSInteger tag : {kLSDockPersonaliseTag, kLSColourCardTag}) {
        tap(screen->mainScroll()->viewWithTag(tag));
        ASSERT_NE(alert(), nullptr) << tag;
        EXPECT_EQ(visiblePage(), screen);
        ASSERT_TRUE(alert()->triggerAction(0u));
        HostRunUntilIdle();
    }
    tap(screen->mainScroll()->viewWithTag(kLSDockThemeTag));
    advance(kLSPushDuration + 0.05);
    EXPECT_NE(objc::as<LSThemeCenterVC>(visiblePage()), nullptr);
    visibleNavigation()->popViewControllerAnimated(false);
    HostRunUntilIdle();
    tap(screen->mainScroll()->viewWithTag(kLSThemeRowTag));
    advance(kLSPushDuration + 0.05);
    EXPECT_NE(objc::as<LSThemeCenterVC>(visiblePage()), nullptr);
}

TEST_F(MainSettingsTest, TheContentIsBuiltAgainOnAppearingAndOnAChangeOfStyleOnly) {
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    UIView* switchBefore = screen->mainScroll()->viewWithTag(kLSMainSwitchTag);
    UIView* backdropBefore = screen->view()->subviews().front().get();
    objc::send<void>(screen, SEL_("traitCollectionDidChange:"), screen->traitCollection());
    objc::send<void>(screen, SEL_("traitCollectionDidChange:"), static_cast<id>(nullptr));
    EXPECT_EQ(screen->mainScroll()->viewWithTag(kLSMainSwitchTag), switchBefore);
    EXPECT_EQ(screen->view()->subviews().front().get(), backdropBefore);

    HostSetAppearance(HostAppearance::Dark);
    HostRunUntilIdle();
    EXPECT_NE(screen->mainScroll()->viewWithTag(kLSMainSwitchTag), switchBefore);
    UIView* backdrop = screen->view()->subviews().front().get();
    EXPECT_EQ(backdrop->tag(), kLSBackdropTag);
    EXPECT_NE(backdrop, backdropBefore);
    int backdrops = 0;
    for (const Strong<UIView>& v : screen->view()->subviews()) backdrops += v->tag() == kLSBackdropTag;
    EXPECT_EQ(backdrops, 1);

    // The settings are read again when the screen appears.
    LSSettings::shared()->setUserWeuiEnabled(YES);
    show("settings");
    ASSERT_TRUE(tapRow(visiblePage(), kLSEntryTitle));
    auto* again = objc::as<LSMainSettingsVC>(visiblePage());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(labelWithText(again->mainScroll()->viewWithTag(kLSColourCardTag), kLSColourCardOn), nullptr);
}

TEST_F(MainSettingsTest, TheThemeRowFillsWhatTheThemeLeavesOut) {
    const std::filesystem::path dir = std::filesystem::path(LSInstalledThemesPath()->str()) / "bare";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "theme.json") << R"({"themeId": "bare", "name": "Bare"})";
    LSThemeRegistry::shared()->reload();
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId("bare"));
    LSMainSettingsVC* screen = open();
    ASSERT_NE(screen, nullptr);
    UIView* row = screen->mainScroll()->viewWithTag(kLSThemeRowTag);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(labelWithText(row, "Bare"), nullptr);
    // The importer gives a theme without a version its own default.
    const std::string version = LSThemeRegistry::shared()->activeTheme()->version()->str();
    EXPECT_NE(labelWithText(row, "by Lus · v" + (version.empty() ? std::string(kLSEntryVersion) : version)), nullptr);
    EXPECT_NE(labelWithText(row, kLSInUseBadge), nullptr);
    auto* preview = objc::as<UIImageView>(row->subviews().front().get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->image(), LSPlaceholderImage(YES));
}

} // namespace
