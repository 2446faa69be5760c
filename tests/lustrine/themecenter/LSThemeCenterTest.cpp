// The theme centre and its local tab as the user meets them: opened from
// the main screen, the tabs and search, the apply-settings card and what
// each of its rows writes, the list and grid of local themes with their
// sub-themes, deletion and its guards, and the previews.

#include "ThemeCentreTestSupport.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/settings/LSMainSettingsVC.h"
#include "lustrine/ui/LSSettingsStyle.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UISegmentedControl.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITextField.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using centretest::labelWithText;
using centretest::recognizer;
using centretest::tap;

namespace {

// Compares each of the four parts with a tolerance of 1e-6, because some expected frames come from
// floating-point sums such as 1.2 * cardW. An exact comparison could fail on rounding alone.
bool near(const CGRect& a, const CGRect& b) {
    return std::abs(a.origin.x - b.origin.x) < 1e-6 && std::abs(a.origin.y - b.origin.y) < 1e-6 &&
           std::abs(a.size.width - b.size.width) < 1e-6 && std::abs(a.size.height - b.size.height) < 1e-6;
}

/// The frame of a view in the scroll view's coordinates.
CGRect inScroll(LSThemeCenterVC* screen, UIView* view) {
    // Starts from the view's own bounds, not its frame: a frame is relative to the direct
    // superview, and a theme's row sits two levels down inside its card. The result can be
    // compared with page offsets such as 106 + 44 + 14.
    return view->convertRectToView(view->bounds(), screen->scroll());
}

// Shared fixture for the tests below. Tests that need extra themes write them before open(), so
// the screen finds them when it is first built.
class CentreTest : public ThemeCentreTest {
protected:
    /// Three themes besides the built-in one: a parent with two sub-themes.
    void writeFamily() {
        // The second argument is also the theme's folder name, which the deletion tests look for
        // under LSInstalledThemesPath(); the third is the parent's id. dawn.sky has no version or
        // author, so that the list has to fall back to its defaults for it.
        writeTheme("dawn", "Dawn", "", "1.2", "Mia", true);
        writeTheme("dawn.rose", "DawnRose", "dawn", "1.1", "Mia");
        writeTheme("dawn.sky", "DawnSky", "dawn", "", "");
    }
    static std::string activeId() { return LSSettings::shared()->activeThemeId()->str(); }
};

TEST_F(CentreTest, TheMainScreensThemeCardOpensTheCentreWithItsTabsSearchAndBarButtons) {
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title()->str(), kLSCentreTitle);
    // Subviews are drawn from first to last, so the backdrop has to be at the front of this list
    // to lie behind everything else.
    EXPECT_EQ(screen->view()->subviews().front()->tag(), kLSBackdropTag);

    // The content column leaves 16 points on either side. For a view 375 wide, cw is 343 and the
    // tabs are 303 wide, from x = 36 to 339, which is 20 points inside the column at both ends.
    const CGFloat cw = screen->view()->bounds().size.width - 32;
    auto* tabs = objc::as<UISegmentedControl>(tagged(screen, kLSCentreTabControlTag));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(near(tabs->frame(), CGRectMake(36, 16, cw - 40, 36)));
    EXPECT_EQ(tabs->titleForSegmentAtIndex(0)->str(), kLSCentreTabLocal);
    EXPECT_EQ(tabs->titleForSegmentAtIndex(1)->str(), kLSCentreTabServer);
    EXPECT_EQ(tabs->selectedSegmentIndex(), 0);
    EXPECT_TRUE(near(tagged(screen, kLSCentreSearchBoxTag)->frame(), CGRectMake(16, 62, cw, 36)));
    auto* field = objc::as<UITextField>(tagged(screen, kLSCentreSearchFieldTag));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholder()->str(), kLSCentreSearchLocal);
    EXPECT_EQ(field->delegate(), screen);

    Strong<NSArray> items = screen->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items->count(), 2u);
    auto* grid = objc::as<UIBarButtonItem>(items->objectAtIndex(0));
    EXPECT_EQ(grid->action(), SEL_("previewTap"));
    EXPECT_EQ(objc::as<UIBarButtonItem>(items->objectAtIndex(1))->action(), SEL_("syncConfigTap"));
    // The old image is held strongly while the button changes. If it were released, a new image
    // could get the same address and the pointer comparison below would wrongly see no change.
    const Strong<UIImage> listImage = grid->image();
    screen->previewTap();
    EXPECT_TRUE(screen->previewMode());
    EXPECT_NE(grid->image(), listImage.get());
    screen->previewTap();
    EXPECT_FALSE(screen->previewMode());
}

// Follows the first theme card's top edge through closed, open and closed again, since everything
// below the settings card must move with its height.
TEST_F(CentreTest, TheApplySettingsCardHasTwelveRowsOpenAndTheTabContinuesBelowIt) {
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    const CGFloat cw = screen->view()->bounds().size.width - 32;
    // Closed: the header only, the first theme card 44 + 14 below the top.
    EXPECT_TRUE(near(tagged(screen, kLSCentreSettingsHeaderTag)->superview()->frame(), CGRectMake(16, 106, cw, 44)));
    EXPECT_EQ(inScroll(screen, card(screen, 0)).origin.y, 106 + 44 + 14);
    // Tag 100 is the first switch. While the card is closed it can't be found at all, so the other
    // tests tap the header before they look up a row.
    EXPECT_EQ(tagged(screen, 100), nullptr);

    ASSERT_TRUE(tap(tagged(screen, kLSCentreSettingsHeaderTag)));
    EXPECT_TRUE(screen->settingsExpanded());
    UIView* settingsCard = tagged(screen, kLSCentreSettingsHeaderTag)->superview();
    // The open height is the 44-point header plus twelve rows of 42: 44 + 504 = 548. A new row
    // changes this number, the title list and the offset of the first theme card.
    EXPECT_TRUE(near(settingsCard->frame(), CGRectMake(16, 106, cw, 548)));
    EXPECT_EQ(inScroll(screen, card(screen, 0)).origin.y, 106 + 548 + 14);
    const char* titles[] = {kLSCentreRowNavBar,    kLSCentreRowTabBar,    kLSCentreRowBubble,    kLSCentreRowPageBg,
                            kLSCentreRowChatBg,    kLSCentreRowMoments,   kLSCentreRowLaunch,    kLSCentreRowHideMeBar,
                            kLSCentreRowBarColour, kLSCentreRowCellAlpha, kLSCentreRowCellColour, kLSCentreRowSmartDark};
    // The order of the titles is the order on screen, as row i must start at 44 + 42 * i. The last
    // one, i = 11, starts at 506 and ends at 548, the bottom edge of the card.
    for (size_t i = 0; i < std::size(titles); ++i) {
        UILabel* l = labelWithText(settingsCard, titles[i]);
        ASSERT_NE(l, nullptr) << titles[i];
        // The label's superview is taken to be the row itself, so a wrapper put around the label
        // would break this check even if the screen looked the same.
        EXPECT_TRUE(near(l->superview()->frame(), CGRectMake(0, 44 + 42 * CGFloat(i), cw, 42))) << titles[i];
    }
    // The first eight rows carry the switches, tagged 100 to 107 from the top. The row starts at x
    // = 0 of the card, so the switch's right edge can be compared directly with the card's width
    // less the 16-point margin.
    for (NSInteger tag = 100; tag <= 107; ++tag) {
        auto* toggle = objc::as<UISwitch>(tagged(screen, tag));
        ASSERT_NE(toggle, nullptr) << tag;
        EXPECT_EQ(CGRectGetMaxX(toggle->frame()), cw - 16);
    }
    ASSERT_TRUE(tap(tagged(screen, kLSCentreSettingsHeaderTag)));
    EXPECT_EQ(inScroll(screen, card(screen, 0)).origin.y, 106 + 44 + 14);
}

TEST_F(CentreTest, EachSwitchWritesItsSettingAndReloadsTheTheme) {
    // The counter and the saved original are static because the replacement is a plain function
    // pointer: a lambda that captures can't be converted to one with the unary plus.
    static int s_reloads = 0;
    static objc::Original<void()> s_reload;
    MSHookMessageEx(LSThemeResourceStore::class_(), SEL_("reloadActiveTheme"),
                    +[](LSThemeResourceStore* self, SEL cmd) {
                        ++s_reloads;
                        // The call goes on to the original, so the theme does reload and the
                        // screen reacts as it would without the hook.
                        s_reload(self, cmd);
                    },
                    &s_reload);
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(tagged(screen, kLSCentreSettingsHeaderTag));
    LSSettings* settings = LSSettings::shared();
    // Pairs each switch's tag with the getter of the setting it must write. Two swapped rows on
    // the screen would show up here, because the tap would change another getter's value.
    const struct {
        NSInteger tag;
        BOOL (LSSettings::*get)() const;
    } rows[] = {{100, &LSSettings::themeNavBarEnabled},    {101, &LSSettings::themeTabBarEnabled},
                {102, &LSSettings::themeBubbleEnabled},    {103, &LSSettings::themePageBgEnabled},
                {104, &LSSettings::themeChatBgEnabled},    {105, &LSSettings::themeMomentsBgEnabled},
                {106, &LSSettings::themeLaunchEnabled},    {107, &LSSettings::themeMeNavBarHidden}};
    for (const auto& r : rows) {
        auto* toggle = objc::as<UISwitch>(tagged(screen, r.tag));
        // The starting value is read, not assumed, so the test holds whatever the defaults are:
        // the switch must show it first and the setting must be its opposite after one tap.
        const BOOL before = (settings->*r.get)();
        EXPECT_EQ(toggle->isOn(), before) << r.tag;
        // Taken anew for each row, so that reloads from opening the screen or from earlier rows
        // don't count. The tap must cause exactly one more; a second reload fails the test as
        // well.
        const int reloads = s_reloads;
        toggle->simulateTap();
        HostRunUntilIdle();
        EXPECT_EQ((settings->*r.get)(), !before) << r.tag;
        EXPECT_EQ(s_reloads, reloads + 1) << r.tag;
    }
}

// Works on a snapshot folder inside the test's container, with one file of known content. The
// first tap turns the setting off and the second turns it on again.
TEST_F(CentreTest, TheLaunchSwitchRemovesTheSnapshotsAndWithoutACacheLeavesThemAlone) {
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(tagged(screen, kLSCentreSettingsHeaderTag));
    const fs::path snapshots = container().path() / "Library/SplashBoard/Snapshots";
    fs::create_directories(snapshots);
    std::ofstream(snapshots / "launch.ktx") << "host";
    auto* launch = objc::as<UISwitch>(tagged(screen, 106));
    // The rest depends on this start: were the switch off, the two taps would come in the opposite
    // order and the expectations about the folder would be exchanged.
    ASSERT_TRUE(launch->isOn());
    launch->simulateTap();
    HostRunUntilIdle();
    EXPECT_FALSE(fs::exists(snapshots));

    // The folder has to be made again because the first tap removed it. Turning the switch on must
    // leave it alone; reading "host" back shows that the file wasn't emptied or replaced, which a
    // check for existence would miss.
    fs::create_directories(snapshots);
    std::ofstream(snapshots / "launch.ktx") << "host";
    launch->simulateTap();
    HostRunUntilIdle();
    EXPECT_TRUE(LSSettings::shared()->themeLaunchEnabled());
    std::ifstream in(snapshots / "launch.ktx");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "host");
}

// One run of the colour dialog: the setting before, the text typed, then the setting, the segment
// and whether a second alert complains. Segments are 0 for the default, 1 for transparent and 2
// for a custom colour. GoogleTest uses name as the test's suffix, so names must be unique and made
// of letters, digits or underscores.
struct BarColourCase {
    const char* name;
    const char* stored;
    const char* entered;  // null: "取消"
    const char* storedAfter;
    NSInteger segmentAfter;
    bool complains;
};

class BarColour : public CentreTest, public ::testing::WithParamInterface<BarColourCase> {};

TEST_P(BarColour, TheCustomColourIsStoredOnlyAsAHexColour) {
    const BarColourCase& c = GetParam();
    // Set before the screen opens, because the control takes its first segment from it. With
    // "#112233" it starts on segment 2, and the dialog is reached through the first branch below.
    LSSettings::shared()->setInputBarColorHex(c.stored);
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(tagged(screen, kLSCentreSettingsHeaderTag));
    auto* segments = objc::as<UISegmentedControl>(tagged(screen, kLSCentreBarColourTag));
    ASSERT_NE(segments, nullptr);
    // A tap on the segment already chosen changes nothing, so the edit of a
    // stored colour is sent as the control would send it.
    if (segments->selectedSegmentIndex() == 2) segments->sendActionsForControlEvents(UIControlEventValueChanged);
    else segments->simulateTapOnSegment(2);
    HostRunUntilIdle();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title()->str(), kLSCentreBarColourTitle);
    EXPECT_EQ(alert()->message()->str(), kLSCentreBarColourMessage);
    auto* field = objc::as<UITextField>(alert()->textFields()->objectAtIndex(0));
    EXPECT_EQ(field->placeholder()->str(), kLSCentreHexPlaceholder);
    const std::string stored = c.stored;
    // The word "transparent" is a stored marker and not a colour a user would edit, so the field
    // starts empty for it. A stored "#112233" is offered for editing as it is.
    EXPECT_EQ(field->text()->str(), stored == "transparent" ? "" : stored);
    if (c.entered) {
        field->setText(NSStr(c.entered));
        ASSERT_TRUE(alert()->triggerAction(kLSCentreConfirm));
    } else {
        ASSERT_TRUE(alert()->triggerAction(kLSCentreCancel));
    }
    HostRunUntilIdle();
    EXPECT_EQ(LSSettings::shared()->inputBarColorHex()->str(), c.storedAfter);
    // The control found before the dialog is asked again, so the test relies on the screen keeping
    // that same control while the colour is stored or refused.
    EXPECT_EQ(segments->selectedSegmentIndex(), c.segmentAfter);
    if (c.complains) {
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title()->str(), kLSCentreBadColourTitle);
    } else {
        EXPECT_EQ(alert(), nullptr);
    }
}

// Covers the ways out of the dialog. "  #F5E6D0 " is stored without its spaces, and "f5e6d080"
// shows that eight digits without "#" are taken as typed. "#F5E6D" has five digits, so it is
// refused: the setting stays "transparent" and the control goes back to segment 1. Blank input
// stores nothing and brings no complaint.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarColour,
    ::testing::Values(BarColourCase{"CancelFromTransparent", "transparent", nullptr, "transparent", 1, false},
                      BarColourCase{"CancelFromDefault", "", nullptr, "", 0, false},
                      BarColourCase{"CancelFromCustom", "#112233", nullptr, "#112233", 2, false},
                      BarColourCase{"HexTrimmed", "transparent", "  #F5E6D0 ", "#F5E6D0", 2, false},
                      BarColourCase{"HexWithAlpha", "", "f5e6d080", "f5e6d080", 2, false},
                      BarColourCase{"EmptyChangesNothing", "transparent", "   ", "transparent", 2, false},
                      BarColourCase{"TypoRefused", "transparent", "#F5E6D", "transparent", 1, true},
                      BarColourCase{"WordRefused", "#112233", "beige", "#112233", 2, true}),
    [](const ::testing::TestParamInfo<BarColourCase>& info) { return std::string(info.param.name); });

TEST_F(CentreTest, TheDefaultAndTransparentSegmentsStoreAtOnce) {
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(tagged(screen, kLSCentreSettingsHeaderTag));
    auto* segments = objc::as<UISegmentedControl>(tagged(screen, kLSCentreBarColourTag));
    // Transparent goes first because a tap on the segment already chosen has no effect. From
    // segment 1 the later tap on 0 is a real change, which must store the empty string.
    segments->simulateTapOnSegment(1);
    HostRunUntilIdle();
    EXPECT_EQ(LSSettings::shared()->inputBarColorHex()->str(), "transparent");
    segments->simulateTapOnSegment(0);
    HostRunUntilIdle();
    EXPECT_EQ(LSSettings::shared()->inputBarColorHex()->str(), "");
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(CentreTest, TheListColourTakesHexColoursOnlyAndFollowingTheSystemClearsIt) {
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(tagged(screen, kLSCentreSettingsHeaderTag));
    // Walks through both dialogs: the row's menu, then the text field behind its custom entry. The
    // host has to run in between so that the second alert is up before it is read. A failed ASSERT
    // inside the lambda leaves the lambda only, and the test goes on.
    auto choose = [&](const char* entered) {
        ASSERT_TRUE(tap(tagged(screen, kLSCentreCellColourRowTag)));
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title()->str(), kLSCentreRowCellColour);
        ASSERT_TRUE(alert()->triggerAction(kLSCentreCustomColour));
        HostRunUntilIdle();
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title()->str(), kLSCentreCellColourTitle);
        objc::as<UITextField>(alert()->textFields()->objectAtIndex(0))->setText(NSStr(entered));
        ASSERT_TRUE(alert()->triggerAction(kLSCentreConfirm));
        HostRunUntilIdle();
    };
    EXPECT_NE(labelWithText(tagged(screen, kLSCentreCellColourRowTag), kLSCentreFollowSystem), nullptr);
    choose(" #FFEEDD ");
    EXPECT_EQ(LSSettings::shared()->cellBgColorHex()->str(), "#FFEEDD");
    EXPECT_EQ(alert(), nullptr);
    EXPECT_NE(labelWithText(tagged(screen, kLSCentreCellColourRowTag), "#FFEEDD"), nullptr);

    // "X" isn't a hex digit, so the text is refused although its length is right, and the colour
    // from the step before must survive.
    choose("#FFEEDX");
    EXPECT_EQ(LSSettings::shared()->cellBgColorHex()->str(), "#FFEEDD");
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title()->str(), kLSCentreBadColourTitle);
    // The complaint is closed first, so that the next alert() is the row's menu and not this one.
    alert()->triggerAction(kLSCentreOK);
    HostRunUntilIdle();

    ASSERT_TRUE(tap(tagged(screen, kLSCentreCellColourRowTag)));
    ASSERT_TRUE(alert()->triggerAction(kLSCentreFollowSystemDefault));
    HostRunUntilIdle();
    EXPECT_EQ(LSSettings::shared()->cellBgColorHex()->str(), "");
    EXPECT_NE(labelWithText(tagged(screen, kLSCentreCellColourRowTag), kLSCentreFollowSystem), nullptr);
}

TEST_F(CentreTest, TheTransparencySliderStoresWholePercentsAndTheSmartDarkRowSaysItIsToCome) {
    LSSettings::shared()->setSmartDarkEnabled(YES);
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(tagged(screen, kLSCentreSettingsHeaderTag));
    auto* percent = objc::as<UILabel>(tagged(screen, kLSCentreCellAlphaLabelTag));
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->text()->str(), "0%");
    UISlider* slider = nullptr;
    // The slider is found as the first one beside the percent label, under the same superview, so
    // a second slider placed before it in that row would be picked instead.
    centretest::walk(percent->superview(), [&](UIView* v) {
        if (!slider) slider = objc::as<UISlider>(v);
    });
    ASSERT_NE(slider, nullptr);
    // 37.6 must be stored as 38; cutting off the fraction would give 37. Setting the value from
    // code sends no event in UIKit, so the change is sent by hand on the next line.
    slider->setValue(37.6f);
    slider->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(LSSettings::shared()->cellAlphaPercent(), 38);
    EXPECT_EQ(percent->text()->str(), "38%");

    UIView* smartDark = tagged(screen, kLSCentreSmartDarkRowTag);
    EXPECT_NE(labelWithText(smartDark, kLSCentreOn), nullptr);
    ASSERT_TRUE(tap(smartDark));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title()->str(), kLSCentreRowSmartDark);
    // The row answers with an alert and opens no page, so the theme centre must still be the
    // visible one.
    EXPECT_EQ(visiblePage(), screen);
}

TEST_F(CentreTest, TheListShowsEachThemeWithItsButtonAndOnlyThemesThatMayGoCanBeSwipedOpen) {
    writeFamily();
    writeTheme("noon", "Noon", "", "2.0", "Kai");
    // A sub-theme whose parent is gone shows as a theme of its own.
    writeTheme("lost.child", "LostChild", "lost", "1.0", "");
    // With a sub-theme active, one setup covers three cases: its parent can't be deleted, the
    // sub-theme itself has a badge and no delete button, and the built-in theme offers its
    // activate button.
    ASSERT_TRUE(LSThemeRegistry::shared()->activateThemeWithId("dawn.rose"));
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);

    std::vector<std::string> shown;
    for (NSObject* o : *screen->filteredThemes()) shown.push_back(objc::as<LSThemeInfo>(o)->themeId()->str());
    // Sub-themes with a parent present are left out, while lost.child, whose parent "lost" doesn't
    // exist, is listed after the others. The built-in theme comes first, which is why index 0
    // stands for it below.
    EXPECT_EQ(shown, (std::vector<std::string>{kLSBuiltInThemeId, "dawn", "noon", "lost.child"}));

    const CGFloat cw = screen->view()->bounds().size.width - 32;
    const NSInteger dawn = indexOf(screen, "dawn");
    EXPECT_NE(labelWithText(card(screen, dawn), "Mia · v1.2 · 2个子主题"), nullptr);
    EXPECT_EQ(card(screen, dawn)->superview()->superview()->frame().size.height, 64);
    // Built in, and the parent of the active sub-theme: neither can go.
    EXPECT_EQ(tagged(screen, kLSCentreDeleteButtonTag + 0), nullptr);
    EXPECT_EQ(tagged(screen, kLSCentreDeleteButtonTag + dawn), nullptr);
    EXPECT_EQ(recognizer<UISwipeGestureRecognizer>(card(screen, dawn)), nullptr);
    const NSInteger noon = indexOf(screen, "noon");
    UIView* remove = tagged(screen, kLSCentreDeleteButtonTag + noon);
    ASSERT_NE(remove, nullptr);
    // The button fills the right 80 points of the 64-point row. The swipe at the end of this test
    // must move the row by the same 80 points to uncover it.
    EXPECT_TRUE(near(remove->frame(), CGRectMake(cw - 80, 0, 80, 64)));
    EXPECT_NE(labelWithText(card(screen, noon), "Kai · v2.0"), nullptr);

    // The built-in theme's button carries its id and flag.
    UIButton* activate = nullptr;
    centretest::walk(card(screen, 0), [&](UIView* v) {
        if (auto* b = objc::as<UIButton>(v)) activate = b;
    });
    ASSERT_NE(activate, nullptr);
    EXPECT_EQ(activate->titleForState(UIControlStateNormal)->str(), kLSCentreActivate);
    EXPECT_EQ(objc::as<NSString>(objc::objc_getAssociatedObject(activate, kLSCentreThemeIdKey))->str(), kLSBuiltInThemeId);
    EXPECT_TRUE(objc::as<NSNumber>(objc::objc_getAssociatedObject(activate, kLSCentreBuiltInKey))->boolValue());

    // Open: the sub-themes, the active one with its badge and no delete button.
    ASSERT_TRUE(tap(card(screen, dawn)));
    UIView* dawnCard = card(screen, dawn)->superview()->superview();
    // Each sub-theme adds a row as high as the parent's: 64 + 2 * 64 = 192.
    EXPECT_EQ(dawnCard->frame().size.height, 64 + 2 * 64);
    EXPECT_NE(labelWithText(dawnCard, kLSCentreInUse), nullptr);
    EXPECT_NE(labelWithText(dawnCard, "Mia · v1.1"), nullptr);
    // A sub-theme without author or version shows the defaults.
    EXPECT_NE(labelWithText(dawnCard, "Lustrine · v1.0"), nullptr);
    int childDeletes = 0;
    // A sub-theme's delete button is known by the id attached to it, not by a tag. The count
    // matters too, since the check inside the walk would pass if no button were found.
    centretest::walk(dawnCard, [&](UIView* v) {
        if (auto* id = objc::as<NSString>(objc::objc_getAssociatedObject(v, kLSCentreChildIdKey))) {
            ++childDeletes;
            EXPECT_EQ(id->str(), "dawn.sky");
        }
    });
    EXPECT_EQ(childDeletes, 1);
    ASSERT_TRUE(tap(card(screen, dawn)));
    EXPECT_EQ(card(screen, dawn)->superview()->superview()->frame().size.height, 64);

    // A swipe uncovers the button and the other swipe covers it again.
    UIView* noonRow = card(screen, noon);
    auto swipe = [&](UISwipeGestureRecognizerDirection direction) {
        // The gesture goes to each swipe recognizer on the row along with its direction, so the
        // test needn't know which one handles which side. The clock then moves on to let the slide
        // finish before the transform is read.
        for (const auto& g : noonRow->gestureRecognizers()) {
            if (auto* s = objc::as<UISwipeGestureRecognizer>(g.get())) s->simulateSwipe(CGPointMake(100, 30), direction);
        }
        advance(0.3);
    };
    swipe(UISwipeGestureRecognizerDirectionLeft);
    EXPECT_EQ(noonRow->transform().tx, -80);
    swipe(UISwipeGestureRecognizerDirectionRight);
    EXPECT_TRUE(CGAffineTransformIsIdentity(noonRow->transform()));
}

TEST_F(CentreTest, DeletingAParentAsksForItsSubThemesAndRemovesThemFirst) {
    static std::vector<std::string> s_deleted;
    static objc::Original<BOOL(NSString*, Strong<NSError>*)> s_delete;
    MSHookMessageEx(LSThemeRegistry::class_(), SEL_("deleteThemeWithId:error:"),
                    +[](LSThemeRegistry* self, SEL cmd, NSString* themeId, Strong<NSError>* error) -> BOOL {
                        // The id is noted before the original runs, so the list keeps the order of
                        // the calls, even of those that fail.
                        s_deleted.push_back(themeId ? themeId->str() : "");
                        return s_delete(self, cmd, themeId, error);
                    },
                    &s_delete);
    writeFamily();
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    const NSInteger dawn = indexOf(screen, "dawn");
    ASSERT_TRUE(tap(tagged(screen, kLSCentreDeleteButtonTag + dawn)));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title()->str(), "删除「Dawn」?");
    EXPECT_EQ(alert()->message()->str(), "将同时删除 2 个子主题");
    ASSERT_TRUE(alert()->triggerAction(kLSCentreCancel));
    HostRunUntilIdle();
    // Cancelling must not reach the registry at all; an unchanged list on screen alone wouldn't
    // prove that.
    EXPECT_TRUE(s_deleted.empty());

    ASSERT_TRUE(tap(tagged(screen, kLSCentreDeleteButtonTag + dawn)));
    ASSERT_TRUE(alert()->triggerAction(kLSCentreDelete));
    HostRunUntilIdle();
    // The parent goes last. The order is checked through the hook because the final state would
    // look the same either way.
    EXPECT_EQ(s_deleted, (std::vector<std::string>{"dawn.rose", "dawn.sky", "dawn"}));
    EXPECT_EQ(indexOf(screen, "dawn"), -1);
    EXPECT_EQ(screen->allThemes()->count(), 1u);
    EXPECT_FALSE(fs::exists(fs::path(LSInstalledThemesPath()->str()) / "Dawn"));
}

TEST_F(CentreTest, ASubThemeDeleteNamesExactlyItsThemeAndAStaleOneDoesNothing) {
    writeFamily();
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(card(screen, indexOf(screen, "dawn"))));
    // Strong references keep the buttons alive after a deletion draws the list again; plain
    // pointers could then point to freed views.
    std::vector<Strong<UIView>> buttons;
    centretest::walk(screen->scroll(), [&](UIView* v) {
        if (objc::objc_getAssociatedObject(v, kLSCentreChildIdKey)) buttons.push_back(v);
    });
    ASSERT_EQ(buttons.size(), 2u);
    // The stale one first: a deletion draws the list again.
    auto idOf = [](UIView* b) { return objc::as<NSString>(objc::objc_getAssociatedObject(b, kLSCentreChildIdKey))->str(); };
    if (idOf(buttons[0].get()) != "dawn.sky") std::swap(buttons[0], buttons[1]);
    // The sub-theme went meanwhile: the registry's own lookup would name the
    // built-in theme, and nothing is asked.
    fs::remove_all(fs::path(LSInstalledThemesPath()->str()) / "DawnSky");
    // The registry now no longer knows dawn.sky, but the screen still shows its button, since
    // nothing has redrawn the list. That is the stale tap tried below.
    LSThemeRegistry::shared()->reload();
    for (const Strong<UIView>& b : buttons) {
        tap(b.get());
        const std::string id = idOf(b.get());
        if (id == "dawn.sky") {
            EXPECT_EQ(alert(), nullptr);
            continue;
        }
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title()->str(), "删除「DawnRose」?");
        // There is no message because a sub-theme has no sub-themes of its own to warn about; the
        // parent's dialog in the test before does have one.
        EXPECT_EQ(alert()->message(), nullptr);
        ASSERT_TRUE(alert()->triggerAction(kLSCentreDelete));
        HostRunUntilIdle();
    }
    EXPECT_FALSE(fs::exists(fs::path(LSInstalledThemesPath()->str()) / "DawnRose"));
    EXPECT_TRUE(fs::exists(fs::path(LSInstalledThemesPath()->str()) / "Dawn"));
    EXPECT_EQ(LSThemeRegistry::shared()->childrenOfThemeId("dawn")->count(), 0u);
}

TEST_F(CentreTest, TheGridCountsEveryLocalThemeAndATapOpensTheListOnThatTheme) {
    writeFamily();
    writeTheme("noon", "Noon", "", "2.0", "Kai");
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->previewTap();
    const CGFloat cw = screen->view()->bounds().size.width - 32;
    // Two columns with a gap of 10. For cw = 343 a card is 166.5 wide with a picture 199.8 high
    // and 56 points below it, 255.8 in all. Card 1 then starts at x = 192.5, and card 2 wraps to x
    // = 16, y = 164 + 255.8 + 10 = 429.8.
    const CGFloat cardW = (cw - 10) / 2, imgH = 1.2 * cardW;
    EXPECT_TRUE(near(card(screen, 1)->frame(), CGRectMake(16 + cardW + 10, 106 + 44 + 14, cardW, imgH + 56)));
    EXPECT_TRUE(near(card(screen, 2)->frame(), CGRectMake(16, 106 + 44 + 14 + imgH + 56 + 10, cardW, imgH + 56)));

    auto* field = objc::as<UITextField>(tagged(screen, kLSCentreSearchFieldTag));
    field->setText(NSStr("KAI"));
    // Text set from code sends no editing event, so the filter wouldn't run without this line.
    field->sendActionsForControlEvents(UIControlEventEditingChanged);
    ASSERT_EQ(screen->filteredThemes()->count(), 1u);
    // The footer counts all local themes, the hidden ones too.
    EXPECT_NE(labelWithText(screen->scroll(), "3 个主题"), nullptr);
    // The field survives the list's rebuild.
    EXPECT_EQ(tagged(screen, kLSCentreSearchFieldTag), field);

    // The other tab keeps its own search text.
    auto* tabs = objc::as<UISegmentedControl>(tagged(screen, kLSCentreTabControlTag));
    tabs->simulateTapOnSegment(1);
    HostRunUntilIdle();
    EXPECT_EQ(objc::as<UITextField>(tagged(screen, kLSCentreSearchFieldTag))->text()->str(), "");
    objc::as<UISegmentedControl>(tagged(screen, kLSCentreTabControlTag))->simulateTapOnSegment(0);
    HostRunUntilIdle();
    EXPECT_EQ(objc::as<UITextField>(tagged(screen, kLSCentreSearchFieldTag))->text()->str(), "KAI");

    screen->clearSearchTap();
    EXPECT_EQ(screen->filteredThemes()->count(), 3u);
    const NSInteger dawn = indexOf(screen, "dawn");
    // In the grid a tap on a card leads back to the list with that theme already open, so the card
    // has its full 192 points without a second tap.
    ASSERT_TRUE(tap(card(screen, dawn)));
    EXPECT_FALSE(screen->previewMode());
    EXPECT_EQ(card(screen, dawn)->superview()->superview()->frame().size.height, 64 + 2 * 64);
}

TEST_F(CentreTest, SearchesMatchNameAuthorAndIdWhateverTheCaseAndAnEmptyResultSaysSo) {
    writeFamily();
    writeTheme("noon", "Noon", "", "2.0", "kai");
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    const struct {
        const char* text;
        std::vector<std::string> ids;
    } cases[] = {{"KAI", {"noon"}}, {"DAWN", {"dawn"}}, {"默认", {kLSBuiltInThemeId}}, {"zz", {}}};
    for (const auto& c : cases) {
        auto* field = objc::as<UITextField>(tagged(screen, kLSCentreSearchFieldTag));
        field->setText(NSStr(c.text));
        field->sendActionsForControlEvents(UIControlEventEditingChanged);
        std::vector<std::string> ids;
        for (NSObject* o : *screen->filteredThemes()) ids.push_back(objc::as<LSThemeInfo>(o)->themeId()->str());
        EXPECT_EQ(ids, c.ids) << c.text;
    }
    EXPECT_NE(labelWithText(screen->scroll(), kLSCentreNoMatch), nullptr);
}

TEST_F(CentreTest, APreviewOpensFullSizeFromTheIconOrALongPress) {
    writeFamily();
    LSThemeCenterVC* screen = open();
    ASSERT_NE(screen, nullptr);
    const NSInteger dawn = indexOf(screen, "dawn");
    ASSERT_TRUE(tap(tagged(screen, kLSCentreThemeIconTag + dawn)));
    // The clock goes just past the push animation, so that the visible page is read after the
    // transition and not during it.
    advance(kLSPushDuration + 0.05);
    UIViewController* page = visiblePage();
    ASSERT_NE(page, screen);
    EXPECT_EQ(page->title()->str(), "Dawn");
    visibleNavigation()->popViewControllerAnimated(false);
    HostRunUntilIdle();

    // Without a preview file nothing opens.
    ASSERT_TRUE(tap(tagged(screen, kLSCentreThemeIconTag + 0)));
    advance(kLSPushDuration + 0.05);
    EXPECT_EQ(visiblePage(), screen);
    auto* press = recognizer<UILongPressGestureRecognizer>(card(screen, dawn));
    ASSERT_NE(press, nullptr);
    // 0.7 seconds is longer than UIKit's default of 0.5 for a long press; a shorter touch would
    // count as a tap, which opens the theme's sub-themes instead.
    press->simulatePress(CGPointMake(10, 10), 0.7);
    HostRunUntilIdle();
    advance(kLSPushDuration + 0.05);
    EXPECT_NE(visiblePage(), screen);
}

} // namespace
