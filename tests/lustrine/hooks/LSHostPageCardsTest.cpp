// The host page hooks and the row hooks through the running host: rows of
// round-card tables laid out as inset cards, hairlines by the setting, the
// row colours of themed pages, cleared headers and footers, the section
// spacing of Discover and Me, the Me header card, the story front page's
// theme image, the channels tab titles, the bar buttons' own colours and
// the session nameplate; and Discover and Me rendered as cards over the
// theme's page colour.

#include "support/HookTestSupport.h"
#include "support/HostRender.h"

#include "host/controllers/HostControllers.h"
#include "host/controllers/WCStoryFrontBarViewController.h"
#include "host/services/HostServices.h"
#include "host/views/HostCells.h"
#include "lustrine/core/LSHelpers.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSHostNames.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSRoundCard.h"
#include "lustrine/hooks/pages/LSMessageCellHooks.h"
#include "lustrine/hooks/pages/LSNameplates.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace {

using hooktest::componentsOf;
using hooktest::isClear;
using hooktest::mark;
using hostrender::near;
using themedhost::png;

// Each theme image is filled with one of these colours, so reading a single pixel tells which
// image a page drew. They have to stay distinct, and well apart for the rendered tests, which
// compare with a tolerance.
constexpr CGPixel kPage{40, 160, 90, 255};
constexpr CGPixel kPageDark{90, 30, 120, 255};
constexpr CGPixel kMoments{200, 120, 40, 255};
constexpr CGPixel kGlobal{60, 60, 200, 255};

// A null array gives an empty list. The pointers are raw and the array that held the rows is
// released on return, so use them only while the table still keeps its rows.
std::vector<UITableViewCell*> cellsOf(UITableView* table) {
    std::vector<UITableViewCell*> cells;
    Strong<NSArray> all = table->visibleCells();
    for (NSUInteger i = 0; all && i < all->count(); ++i) cells.push_back(objc::as<UITableViewCell>(all->objectAtIndex(i)));
    return cells;
}

// The path takes the row before the section, in the same order as the parameters here. A row that
// is not on screen comes back null, as UIKit does it, so callers check the result before using it.
UITableViewCell* cellAt(UITableView* table, NSInteger row, NSInteger section) {
    Strong<NSIndexPath> path = NSIndexPath::indexPathForRow(row, section);
    return table->cellForRowAtIndexPath(path.get());
}

// A test installs a theme, starts the host, then shows pages by name. The settings are one shared
// object that the hooks read too, so a test changes a hook's behaviour just by setting a value
// before the layout, call or appearance that triggers it.
class HostPageCardsTest : public HostRenderTest {
protected:
    static LSSettings* settings() { return LSSettings::shared(); }
    // Null when the page on screen is of another class, so the assertion after each use also
    // proves that the right screen was reached.
    template <class C>
    static C* visible() {
        return objc::as<C>(visiblePage());
    }
    // The theme goes in before the host starts, so the first pages already come up with it. The
    // config gives a dark colour for normal tab titles but none for selected ones, which the tab
    // title test relies on for its fallback case.
    void startThemed(HostAppearance appearance = HostAppearance::Light) {
        installTheme("pages", {{"res/bg_discover.png", png(kPage)},
                               {"res/bg_discover_dark.png", png(kPageDark)},
                               {"res/bg_me.png", png(kPage)},
                               {"res/bg_me_dark.png", png(kPageDark)},
                               {"res/bg_moments.png", png(kMoments)},
                               {"res/bg_global.png", png(kGlobal)},
                               {"theme_config.json", themedhost::bytesOf(R"({"finder_tab_color": "#102030",
                                   "finder_tab_color_dark": "#405060", "finder_tab_sel_color": "#A0B0C0"})")}});
        start(appearance);
    }
};

// --- rows as cards

TEST_F(HostPageCardsTest, CardRowsAreInsetAndNeverStartBelowTheRowAbove) {
    // The page is built by hand and never shown, so the test has to give it a frame and run both
    // layouts itself. The settings come first because the rows are placed during those layouts.
    startThemed();
    settings()->setRoundCardEnabled(YES);
    settings()->setRoundCardMargin(12);
    Strong<WCGlobalBackgroundPageController> page = UIViewController::create<WCGlobalBackgroundPageController>();
    page->view()->setFrame(CGRectMake(0, 0, 390, 844));
    page->view()->layoutIfNeeded();
    UITableView* table = page->tableView();
    table->layoutIfNeeded();
    // The expected numbers below rest on this width: with a margin of 12 on both sides a row is
    // 390 - 24 = 366 wide.
    ASSERT_EQ(table->bounds().size.width, 390);
    for (UITableViewCell* cell : cellsOf(table)) {
        EXPECT_EQ(cell->frame().origin.x, 12);
        EXPECT_EQ(cell->frame().size.width, 366);
    }
    UITableViewCell* first = cellAt(table, 0, 0);
    UITableViewCell* second = cellAt(table, 1, 0);
    ASSERT_TRUE(first && second);
    // Puts the bottom of the first row at 54 + 56 = 110, the line the second row is measured
    // against. Asked for 120 the second row would leave a gap of 10 and is pulled up to 110; asked
    // for 100 it is left alone.
    first->setFrame(CGRectMake(0, 54, 390, 56));
    // The order matters: the last case moves the first row to 300, which would change the line the
    // second row is held to if it ran earlier.
    const struct {
        const char* what;
        UITableViewCell* cell;
        CGFloat requested, placed;
    } cases[] = {
        {"below the row above: moved up to its bottom", second, 120, 110},
        {"above it: kept", second, 100, 100},
        {"the first row of its section: kept", first, 300, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.cell->setFrame(CGRectMake(0, c.requested, 390, 56));
        EXPECT_EQ(c.cell->frame(), CGRectMake(12, c.placed, 366, 56));
    }
    // Round cards off: the frames pass as the host asks.
    settings()->setRoundCardEnabled(NO);
    second->setFrame(CGRectMake(0, 120, 390, 56));
    EXPECT_EQ(second->frame(), CGRectMake(0, 120, 390, 56));
}

// The hook that hides lines runs in the row's layout, and it must remember which lines it hid
// itself: turning the setting off brings those back but must not reveal a line the host had
// hidden.
TEST_F(HostPageCardsTest, HairlinesFollowTheSettingBothWaysAndTheHostsOwnHiddenLinesStayHidden) {
    startThemed();
    show("groups");
    auto* page = visible<MMGroupChatListViewController>();
    ASSERT_NE(page, nullptr);
    auto* row = objc::as<MMSeparatorTableViewCell>(cellAt(page->tableView(), 0, 0));
    ASSERT_NE(row, nullptr);
    UIView* line = row->separatorLine();
    ASSERT_NE(line, nullptr);
    // A line of the host's own that it keeps hidden.
    Strong<UIView> hostHidden = UIView::make(CGRectMake(16, 0, 200, 0.5));
    hostHidden->setHidden(true);
    row->addSubview(hostHidden.get());
    // Two full rounds, so that a line shown again can also be hidden again, and no state left from
    // the first round gets in the way.
    for (BOOL hide : {YES, NO, YES, NO}) {
        SCOPED_TRACE(hide ? "hidden" : "shown");
        settings()->setHideSeparatorEnabled(hide);
        // The setting alone changes nothing on screen. The row must be marked as needing layout,
        // since layoutIfNeeded does nothing when no layout is pending.
        row->setNeedsLayout();
        row->layoutIfNeeded();
        EXPECT_EQ(line->isHidden(), bool(hide));
        EXPECT_TRUE(hostHidden->isHidden());
    }
    // Views that are no hairlines keep their state: the content view, a
    // short line, a thick one.
    settings()->setHideSeparatorEnabled(YES);
    // Each view misses on one measure: this one is thin enough at 1 point but just 20 wide, the
    // next is 200 wide but 2 points thick. Both have to be thin and long to count as hairlines.
    Strong<UIView> shortLine = UIView::make(CGRectMake(0, 0, 20, 1));
    Strong<UIView> thick = UIView::make(CGRectMake(0, 0, 200, 2));
    row->addSubview(shortLine.get());
    row->addSubview(thick.get());
    row->setNeedsLayout();
    row->layoutIfNeeded();
    EXPECT_FALSE(shortLine->isHidden());
    EXPECT_FALSE(thick->isHidden());
    EXPECT_FALSE(row->contentView()->isHidden());
}

TEST_F(HostPageCardsTest, RowsOnThemedTablesTakeTheCellTintByAppearance) {
    for (HostAppearance appearance : {HostAppearance::Light, HostAppearance::Dark}) {
        SCOPED_TRACE(appearance == HostAppearance::Dark ? "dark" : "light");
        const bool dark = appearance == HostAppearance::Dark;
        // The host is not started yet: the colour is worked out from the appearance at the time of
        // the call, and the alpha passed in, 0.6, comes out unchanged in both appearances.
        HostSetAppearance(appearance);
        settings()->setCellAlphaPercent(60);
        settings()->setCellBgColorHex("");
        const auto tint = componentsOf(LSCellBackgroundColor(0.6));
        EXPECT_NEAR(tint.r, dark ? 0.15 : 1.0, 1e-6);
        EXPECT_NEAR(tint.a, 0.6, 1e-6);
    }
    // The loop above leaves the appearance dark; starting with the default argument asks for light
    // again.
    startThemed();
    settings()->setCellAlphaPercent(60);
    // A bare table and row with no page behind them. The marks that the page hooks would leave on
    // the table are set by hand below, so each combination can be tried on the same row.
    Strong<UITableView> table = UITableView::make(CGRectMake(0, 0, 390, 600), UITableViewStylePlain);
    Strong<UITableViewCell> row = UITableViewCell::make(UITableViewCellStyleDefault, "Row");
    table->addSubview(row.get());
    // White to begin with, so that the clearing of the content view can be seen.
    row->contentView()->setBackgroundColor(UIColor::whiteColor());
    const struct {
        const char* what;
        bool themedTable, listTable;
        double alpha;
    } cases[] = {
        {"a table no page made clear: the host's white", false, false, 1.0},
        {"a themed table: the tint", true, false, 0.6},
        {"a themed list's table: clear", true, true, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Associating null removes the mark, so the first case really runs on an unmarked table.
        objc::objc_setAssociatedObject(table.get(), &lsTableDoneKey, c.themedTable ? NSNumber::numberWithBool(true) : nullptr,
                                       objc::AssociationPolicy::Retain);
        objc::objc_setAssociatedObject(table.get(), &lsTimelineTableKey, c.listTable ? NSNumber::numberWithBool(true) : nullptr,
                                       objc::AssociationPolicy::Retain);
        // Setting the colour is what triggers the hook. It looks at the table's marks at that
        // moment, so the marks have to be in place first.
        row->setBackgroundColor(UIColor::whiteColor());
        EXPECT_NEAR(componentsOf(row->backgroundColor()).a, c.alpha, 1e-6);
        if (c.themedTable) {
            EXPECT_EQ(row->contentView()->backgroundColor()->alphaComponent(), 0);
        }
    }
    // A card row stays clear: its card shows the tint.
    settings()->setRoundCardEnabled(YES);
    objc::objc_setAssociatedObject(table.get(), &lsRoundCardTableKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    row->setBackgroundColor(UIColor::whiteColor());
    // Were the row tinted as well, its translucent colour would lie over that of the card and the
    // two would add up to a denser one.
    EXPECT_EQ(row->backgroundColor()->alphaComponent(), 0);
}

TEST_F(HostPageCardsTest, HeadersAndFootersOfThemedTablesGoClearButKeepTheirText) {
    startThemed();
    Strong<UITableView> table = UITableView::make(CGRectMake(0, 0, 390, 600), UITableViewStylePlain);
    Strong<UITableViewHeaderFooterView> header = UIView::make<UITableViewHeaderFooterView>(CGRectMake(0, 0, 390, 40));
    // The header has to sit inside the table, because the hook decides by the mark on the table
    // around it.
    table->addSubview(header.get());
    Strong<UIView> background = UIView::make(header->bounds());
    header->setBackgroundView(background.get());
    // The views added from here on stand for the kinds the hook treats differently: a label keeps
    // its own background, an image view is hidden, a plain view is cleared but stays visible, and
    // a view within the content view is cleared too.
    Strong<UILabel> text = UIView::make<UILabel>(CGRectMake(16, 10, 200, 20));
    text->setBackgroundColor(UIColor::whiteColor());
    header->addSubview(text.get());
    Strong<UIImageView> picture = UIView::make<UIImageView>(CGRectMake(0, 0, 390, 40));
    header->addSubview(picture.get());
    Strong<UIView> plain = UIView::make(CGRectMake(0, 0, 390, 40));
    plain->setBackgroundColor(UIColor::whiteColor());
    header->addSubview(plain.get());
    Strong<UIView> inner = UIView::make(CGRectMake(0, 0, 100, 20));
    inner->setBackgroundColor(UIColor::whiteColor());
    header->contentView()->addSubview(inner.get());

    // Not a themed table yet: the host's look.
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_FALSE(background->isHidden());
    EXPECT_FALSE(picture->isHidden());

    // The mark alone does not repaint the header; the next layout pass reads it and does the
    // clearing.
    objc::objc_setAssociatedObject(table.get(), &lsTableDoneKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_TRUE(isClear(header.get()));
    EXPECT_TRUE(background->isHidden());
    EXPECT_TRUE(picture->isHidden());
    EXPECT_TRUE(isClear(plain.get()));
    EXPECT_FALSE(plain->isHidden());
    EXPECT_TRUE(isClear(inner.get()));
    EXPECT_EQ(text->backgroundColor()->alphaComponent(), 1);
    // The host's colour for a header inside a table is refused on a themed page.
    header->setBackgroundColor(UIColor::whiteColor());
    EXPECT_EQ(header->backgroundColor()->alphaComponent(), 0);
    // The table keeps its mark here, so the refusal needs both the mark and the page background
    // setting. With the setting off, the host's colour goes through at once.
    settings()->setThemePageBgEnabled(NO);
    header->setBackgroundColor(UIColor::whiteColor());
    EXPECT_EQ(header->backgroundColor()->alphaComponent(), 1);
}

// --- Discover and Me

TEST_F(HostPageCardsTest, DiscoverSectionsBecomeCardsWithTheSpacingBetweenThem) {
    startThemed();
    settings()->setRoundCardSpacing(10);
    show("discover");
    auto* page = visible<MMDiscoverViewController>();
    ASSERT_NE(page, nullptr);
    UITableView* table = page->tableView();
    const NSInteger sections = table->numberOfSections();
    // Four sections keep the cases below apart. With three, section 2 would also be the last one,
    // and the table would expect both the smallest height and 0 for its footer.
    ASSERT_GE(sections, 4);
    // The delegate methods are sent by selector through the runtime, so the answer comes from the
    // implementation in place at that moment, hooked or not.
    auto height = [&](const char* sel, NSInteger section) {
        return objc::send<CGFloat>(page, objc::sel_registerName(sel), static_cast<id>(table), section);
    };
    auto view = [&](const char* sel, NSInteger section) {
        return objc::send<Strong<NSObject>>(page, objc::sel_registerName(sel), static_cast<id>(table), section);
    };
    // For a floating point type min() is the smallest positive normal value, not the most negative
    // one: a height above zero that takes up no visible room.
    const CGFloat smallest = std::numeric_limits<CGFloat>::min();
    // Round cards off: the host's own spacing.
    EXPECT_EQ(height("tableView:heightForHeaderInSection:", 2), 8);
    EXPECT_EQ(height("tableView:heightForFooterInSection:", 0), 0);

    // The page is left and shown again so that its appearance runs with the setting on. The page
    // and table pointers taken earlier are used on, as the host goes back to the same controller.
    settings()->setRoundCardDiscoverEnabled(YES);
    show("sessions");
    show("discover");
    EXPECT_TRUE(mark(table, lsRoundCardTableKey));
    EXPECT_EQ(table->sectionHeaderTopPadding(), 0);
    // With a spacing of 10 the gap comes just once, above section 1. The sections after it are
    // pressed together by headers and inner footers of the smallest height, and the two ends, the
    // header of section 0 and the last footer, keep the host's 0.
    const struct {
        NSInteger section;
        CGFloat header, footer;
    } cases[] = {
        {0, 0, smallest}, {1, 10, smallest}, {2, smallest, smallest}, {sections - 1, smallest, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(height("tableView:heightForHeaderInSection:", c.section), c.header);
        EXPECT_EQ(height("tableView:heightForFooterInSection:", c.section), c.footer);
    }
    // Section 0 keeps the host's header view; 1 gets a spacer the table's
    // width and the spacing high; the others and the inner footers a
    // spacer of the smallest height; the last footer is the host's (none).
    Strong<NSObject> hostHeader = view("tableView:viewForHeaderInSection:", 0);
    // The strong reference has to outlive the raw pointer taken from it, since nothing else is
    // known to hold the new spacer.
    Strong<NSObject> made1 = view("tableView:viewForHeaderInSection:", 1);
    auto* spacer1 = objc::as<UIView>(made1.get());
    ASSERT_NE(spacer1, nullptr);
    EXPECT_EQ(spacer1->frame(), CGRectMake(0, 0, table->bounds().size.width, 10));
    EXPECT_EQ(spacer1->backgroundColor()->alphaComponent(), 0);
    // The list owns both views for the length of the loop, so the raw pointer inside it stays
    // valid.
    for (const Strong<NSObject>& made : {view("tableView:viewForHeaderInSection:", 2), view("tableView:viewForFooterInSection:", 0)}) {
        auto* spacer = objc::as<UIView>(made.get());
        ASSERT_NE(spacer, nullptr);
        // Width 0 as well: such a spacer is there to answer the table with a view, not to cover
        // anything.
        EXPECT_EQ(spacer->frame(), CGRectMake(0, 0, 0, smallest));
    }
    EXPECT_EQ(view("tableView:viewForFooterInSection:", sections - 1), nullptr);
    // A section below the valid range gets no spacer, so a caller with a bad index is answered
    // with null and not with a view.
    EXPECT_EQ(view("tableView:viewForFooterInSection:", -1), nullptr);
    // Fresh every time: the table keeps the one it is given.
    EXPECT_NE(view("tableView:viewForHeaderInSection:", 1), view("tableView:viewForHeaderInSection:", 1));
    (void)hostHeader;
}

TEST_F(HostPageCardsTest, MePageSectionsFromTheSecondTakeTheSpacingWhereTheHostGivesNone) {
    startThemed();
    settings()->setRoundCardMeEnabled(YES);
    settings()->setRoundCardSpacing(10);
    show("me");
    auto* page = visible<WCMoreViewController>();
    ASSERT_NE(page, nullptr);
    UITableView* table = page->tableView();
    EXPECT_TRUE(mark(table, lsRoundCardTableKey));
    // Unlike Discover, the hook here fills in a height just where the host's own answer is 0, and
    // leaves out section 0, which has no card above it to be kept apart from.
    auto height = [&](NSInteger section) {
        return objc::send<CGFloat>(page, SEL_("tableView:heightForHeaderInSection:"), static_cast<id>(table), section);
    };
    auto view = [&](NSInteger section) {
        return objc::send<Strong<NSObject>>(page, SEL_("tableView:viewForHeaderInSection:"), static_cast<id>(table), section);
    };
    // The host spaces its sections with footers and gives its headers no
    // height: section 0 keeps none, the others take the spacing, with a
    // spacer the table's width.
    EXPECT_EQ(height(0), 0);
    EXPECT_EQ(view(0), nullptr);
    for (NSInteger section : {1, 2}) {
        SCOPED_TRACE(section);
        EXPECT_EQ(height(section), 10);
        Strong<NSObject> made = view(section);
        auto* spacer = objc::as<UIView>(made.get());
        ASSERT_NE(spacer, nullptr);
        EXPECT_EQ(spacer->frame(), CGRectMake(0, 0, table->bounds().size.width, 10));
    }
    // Round cards off: the host's answers.
    settings()->setRoundCardMeEnabled(NO);
    // The page is not shown again in between: the answers follow the setting from one call to the
    // next, though the table still carries the mark from its appearance.
    EXPECT_EQ(height(1), 0);
    EXPECT_EQ(view(1), nullptr);
}

TEST_F(HostPageCardsTest, TheMeHeaderCardIsInsetAndRoundedAndKeepsItsInset) {
    startThemed();
    settings()->setRoundCardRadius(14);
    struct Case {
        const char* what;
        CGFloat superWidth;  // 0: no superview
        CGFloat margin;
        CGFloat requestedWidth;
        CGRect placed;
    };
    // With a superview the width comes from it: 390 - 2 * 16 = 358. Without one it is worked out
    // from 393, whatever the host asked for: 393 - 32 = 361 for a request of 375, and 393 - 24 =
    // 369 with a margin of 12. The top of 20 and the height of 150 pass unchanged.
    const Case cases[] = {
        {"375 wide in a 390 view, margin 16", 390, 16, 375, CGRectMake(16, 20, 358, 150)},
        {"no superview, margin 16", 0, 16, 375, CGRectMake(16, 20, 361, 150)},
        {"no superview, margin 12", 0, 12, 393, CGRectMake(12, 20, 369, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strong<UIView> parent = UIView::make(CGRectMake(0, 0, c.superWidth, 800));
        Strong<UIButton> card = UIButton::buttonWithType(UIButtonTypeCustom);
        if (c.superWidth > 0) parent->addSubview(card.get());
        // White and, at 600 points, much taller than the 150-point card, so it shows both why the
        // card must clip its contents and that a large child's background is cleared.
        Strong<UIView> tall = UIView::make(CGRectMake(0, 0, 300, 600));
        tall->setBackgroundColor(UIColor::whiteColor());
        card->addSubview(tall.get());
        // The margin is stored on the card itself. The hook on setFrame reads it from there, so it
        // has to be set before the frame is.
        objc::objc_setAssociatedObject(card.get(), &lsRoundCardInsetKey, NSNumber::numberWithDouble(c.margin),
                                       objc::AssociationPolicy::Retain);
        card->setFrame(CGRectMake(0, 20, c.requestedWidth, 150));
        EXPECT_EQ(card->frame(), c.placed);
        EXPECT_EQ(card->layer()->cornerRadius(), 14);
        EXPECT_TRUE(card->layer()->masksToBounds());
        EXPECT_TRUE(isClear(tall.get()));
    }
    // The Me page's own header card, white in light: the pass insets it.
    settings()->setRoundCardMeEnabled(YES);
    settings()->setThemePageBgEnabled(NO);
    settings()->setRoundCardMargin(12);
    show("me");
    auto* page = visible<WCMoreViewController>();
    ASSERT_NE(page, nullptr);
    UIButton* header = page->headerCard();
    // The width is taken from the superview and not written out, as the rule is the same as above:
    // the superview's width less the margin of 12 on both sides.
    const CGFloat width = header->superview()->bounds().size.width;
    EXPECT_EQ(header->frame().origin.x, 12);
    EXPECT_EQ(header->frame().size.width, width - 24);
    EXPECT_EQ(header->layer()->cornerRadius(), 14);
    // The table lays its header out again at full width: the inset holds.
    page->tableView()->setNeedsLayout();
    // This layout sets the header's frame anew. The inset survives because the margin stays stored
    // on the header and is applied to each frame it is given, not once when the page appears.
    page->tableView()->layoutIfNeeded();
    EXPECT_EQ(header->frame().origin.x, 12);
    auto* margin = objc::as<NSNumber>(mark(header, lsRoundCardInsetKey));
    ASSERT_NE(margin, nullptr);
    EXPECT_EQ(margin->doubleValue(), 12);
}

// --- the story front page

TEST_F(HostPageCardsTest, TheStoryFrontPageShowsTheMomentsImageInOneViewReused) {
    startThemed();
    show("story");
    auto* page = visible<WCStoryContactFrontViewController>();
    ASSERT_NE(page, nullptr);
    UIView* root = page->view();
    EXPECT_TRUE(mark(root, lsStoryFrontViewKey));
    // Counts the picture views by tag among the direct subviews, taken afresh at each call, so a
    // second picture added by a later pass would show up as 2.
    auto tagged = [&] {
        std::vector<UIView*> found;
        for (const Strong<UIView>& s : root->subviews())
            if (s->tag() == kLSPageImageTag) found.push_back(s.get());
        return found;
    };
    ASSERT_EQ(tagged().size(), 1u);
    auto* image = objc::as<UIImageView>(tagged().front());
    ASSERT_NE(image, nullptr);
    // First among the subviews means drawn first, so the picture lies behind the rest of the page.
    EXPECT_EQ(root->subviews().front().get(), image);
    // The theme has a global image too, so this colour also proves that the moments image is
    // preferred when both exist.
    EXPECT_EQ(CGImageGetPixel(image->image()->CGImage(), 0, 0), kMoments);
    // Every pass reuses it.
    objc::send<void>(page, SEL_("viewWillAppear:"), BOOL(NO));
    // The appearance and layout methods are sent by hand because both lead to the hook that places
    // the picture, and a host may run them many times while the page lives.
    objc::send<void>(page, SEL_("viewDidLayoutSubviews"));
    EXPECT_EQ(tagged().size(), 1u);
    // What the page reads by key is clear.
    EXPECT_TRUE(isClear(page->tableBackgroundView()));
    // The mark is checked besides the colour: it is what keeps a view clear when the host paints
    // it again later.
    EXPECT_TRUE(mark(page->tableBackgroundView(), lsKeepClearKey));
    EXPECT_TRUE(mark(page->previewMaskView(), lsKeepClearKey));
    EXPECT_EQ(page->contactFrontView()->backgroundColor()->alphaComponent(), 0);
    UITableView* front = page->tableView();
    EXPECT_TRUE(mark(front, lsTableDoneKey));
    EXPECT_EQ(front->backgroundView(), nullptr);
    // The page has a second table that belongs to its helper and not to the page, so clearing the
    // page's own table does not reach it.
    UITableView* second = page->contactsListHelper()->table();
    EXPECT_TRUE(mark(second, lsTableDoneKey));
    EXPECT_TRUE(mark(second->tableHeaderView(), lsKeepClearKey));
    // The page's bar is clear, its background view kept clear.
    WCStoryFrontBarViewController* bar = page->barController();
    Strong<NSObject> barAnswer = objc::send<Strong<NSObject>>(bar, SEL_("navigationBarBackgroundColor"));
    auto* barColour = objc::as<UIColor>(barAnswer.get());
    ASSERT_NE(barColour, nullptr);
    EXPECT_EQ(barColour->alphaComponent(), 0);
    EXPECT_TRUE(mark(bar->backdropView(), lsKeepClearKey));
    EXPECT_TRUE(isClear(bar->backdropView()));
}

/// The story front page's theme image views under a theme of `files`.
std::vector<UIImageView*> frontImages(UIViewController* page) {
    // A tagged view of some other class would enter the list as null. That is why the caller
    // checks the entry as well as the number of entries.
    std::vector<UIImageView*> found;
    for (const Strong<UIView>& s : page->view()->subviews())
        if (s->tag() == kLSPageImageTag) found.push_back(objc::as<UIImageView>(s.get()));
    return found;
}

TEST_F(HostPageCardsTest, TheStoryFrontPageFallsBackToTheGlobalImage) {
    // The home image is there as a decoy: it belongs to another page and must not be picked, so
    // the pixel has to come out as kGlobal.
    installTheme("global", {{"res/bg_home.png", png(kPage)}, {"res/bg_global.png", png(kGlobal)}});
    start();
    show("story");
    auto* page = visible<WCStoryContactFrontViewController>();
    ASSERT_NE(page, nullptr);
    std::vector<UIImageView*> images = frontImages(page);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_NE(images.front(), nullptr);
    EXPECT_EQ(CGImageGetPixel(images.front()->image()->CGImage(), 0, 0), kGlobal);
}

TEST_F(HostPageCardsTest, WithoutEitherImageTheStoryFrontPageKeepsTheHostsLook) {
    // A theme is installed but has neither of the two images this page can use, so no picture view
    // may be added, not even an empty one.
    installTheme("neither", {{"res/bg_home.png", png(kPage)}});
    start();
    show("story");
    auto* page = visible<WCStoryContactFrontViewController>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(frontImages(page).empty());
}

// --- tab titles, bar buttons, nameplates

TEST_F(HostPageCardsTest, ChannelTabsTakeTheThemesTitleColoursByAppearance) {
    startThemed();
    show("finder");
    auto* page = visible<WCFinderHomeTabViewController>();
    ASSERT_NE(page, nullptr);
    WCFinderTabButton* tab = page->tabButton(0);
    ASSERT_NE(tab, nullptr);
    // The colours are put on during the tab's layout, so a layout is forced before they are read.
    tab->setNeedsLayout();
    tab->layoutIfNeeded();
    // Packs the colour back into the form the theme file uses, leaving out alpha. For #102030 that
    // is 16 * 65536 + 32 * 256 + 48. The rounding matters because a channel is kept as a fraction
    // of 255 and could otherwise come out one too low.
    auto hexOf = [](UIColor* c) {
        const auto v = componentsOf(c);
        return std::lround(v.r * 255) * 65536 + std::lround(v.g * 255) * 256 + std::lround(v.b * 255);
    };
    EXPECT_EQ(hexOf(tab->titleColorForState(UIControlStateNormal)), 0x102030);
    EXPECT_EQ(hexOf(tab->titleColorForState(UIControlStateSelected)), 0xA0B0C0);
    // The change of appearance is allowed to settle first, then the tab is laid out again, which
    // is when it looks up the colours for dark.
    HostSetAppearance(HostAppearance::Dark);
    HostRunUntilIdle();
    tab->setNeedsLayout();
    tab->layoutIfNeeded();
    EXPECT_EQ(hexOf(tab->titleColorForState(UIControlStateNormal)), 0x405060);
    // No dark selected colour: the light one.
    EXPECT_EQ(hexOf(tab->titleColorForState(UIControlStateSelected)), 0xA0B0C0);
}

TEST_F(HostPageCardsTest, BarButtonsKeepTheirIconsOwnColoursUnderAThemedBar) {
    startThemed();
    // The class is passed in so that the button is a real MMBarButton and not a plain UIButton.
    Strong<UIButton> button = UIButton::buttonWithType(MMBarButton::class_(), UIButtonTypeCustom);
    // In template mode UIKit uses just the shape of the image and paints it in the tint colour; in
    // original mode the image keeps its own colours.
    Strong<UIImage> tinted = UIImage::imageNamed("icons_outlined_add")->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
    ASSERT_NE(tinted, nullptr);
    Strong<UIImage> original = tinted->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    // The last field tells whether the button must hold the very image it was given. A template
    // image is replaced by a copy, while one that needs no change is handed on without making a
    // new object. The locals above keep both images alive for these raw pointers.
    const struct {
        const char* what;
        BOOL navBar;
        UIImage* image;
        UIImageRenderingMode shown;
        bool same;
    } cases[] = {
        {"themed bar: a copy in its own colours", YES, tinted.get(), UIImageRenderingModeAlwaysOriginal, false},
        {"already in its own colours: passed as it is", YES, original.get(), UIImageRenderingModeAlwaysOriginal, true},
        {"bar theming off: as given", NO, tinted.get(), UIImageRenderingModeAlwaysTemplate, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is read when an image is set, so it has to change before the call; images
        // set earlier are not converted again.
        settings()->setThemeNavBarEnabled(c.navBar);
        button->setImage(c.image, UIControlStateNormal);
        UIImage* set = button->imageForState(UIControlStateNormal);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->renderingMode(), c.shown);
        EXPECT_EQ(set == c.image, c.same);
    }
    // Clearing an image must still work with the hook in place: null is passed on, with no attempt
    // to copy it.
    button->setImage(nullptr, UIControlStateNormal);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), nullptr);
}

TEST_F(HostPageCardsTest, TheSessionNameLabelGetsTheNameplateOfItsSessionsContact) {
    // The folder must exist before the two plates are written into it.
    ASSERT_TRUE(LSEnsureDirectory(LSNameplatesPath()));
    startThemed();
    themedhost::writeBytes(LSNameplatesPath()->str() + "/plate.png", png({255, 0, 0, 255}, 8, 8));
    themedhost::writeBytes(LSNameplatesPath()->str() + "/mine.png", png({0, 255, 0, 255}, 8, 8));
    show("sessions");
    auto* list = visible<WCSessionListViewController>();
    ASSERT_NE(list, nullptr);
    WCSessionTableViewCell* row = nullptr;
    // Takes the first row that has a session: the contact's name for the map below comes from it,
    // and not each cell has to be a session row.
    for (UITableViewCell* c : cellsOf(list->tableView()))
        if (auto* s = objc::as<WCSessionTableViewCell>(c); s && s->session() && !row) row = s;
    ASSERT_NE(row, nullptr);
    MMSessionNameLabel* label = row->nameLabel();
    ASSERT_NE(label, nullptr);
    // The hook sits on the label's own class.
    EXPECT_STREQ(objc::class_getName(LSHostClass(LSHostRole::SessionCell)), "MMSessionNameLabel");
    // The map is keyed by this user name, so the key has to come from the same row whose label is
    // laid out.
    const std::string userName = HostText(row->session()->userName());
    LSSettings* s = settings();
    // Default and contact have different plates, and both files exist, so the name read at the end
    // tells which one was chosen: the contact's own entry goes before the default.
    s->setNameplateDefaultAsset("plate.png");
    s->setNameplateContactMap(NSDictionary::fromPairs({{userName, NSStr("mine.png")}}));
    // The plate is looked up from the label's superview, since it is placed beside the label and
    // not inside it.
    auto plate = [&] { return label->superview()->viewWithTag(kLSNameplateLabelTag); };
    struct Case {
        const char* what;
        BOOL enabled, inSession;
        CGFloat font;
        bool shown;
    };
    // Each of the first three cases differs from the last in one value, so each condition is shown
    // to be enough on its own to keep the plate away.
    const Case cases[] = {
        {"nameplates off", NO, YES, 17, false},
        {"not in the session list", YES, NO, 17, false},
        {"a 14-point name", YES, YES, 14, false},
        {"on", YES, YES, 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the plate of an earlier pass, so that what is found after the layout was made by
        // this case and not left over.
        if (UIView* old = plate()) old->removeFromSuperview();
        s->setNameplateEnabled(c.enabled);
        s->setNameplateShowInSession(c.inSession);
        label->setFont(UIFont::systemFontOfSize(c.font));
        label->setNeedsLayout();
        label->layoutIfNeeded();
        EXPECT_EQ(plate() != nullptr, c.shown);
    }
    // Read after the last case, the one that shows a plate. The reference is kept on the
    // superview, next to the plate it describes.
    auto* ref = objc::as<NSString>(mark(label->superview(), LSNameplateRefKey));
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->view(), "mine.png");
}

// --- the other pages

TEST_F(HostPageCardsTest, TheChatBackgroundPageShowsTheGlobalImageBehindRowsInTheCellTint) {
    startThemed();
    settings()->setCellAlphaPercent(40);
    show("chat-background");
    auto* page = visible<WCGlobalBackgroundPageController>();
    ASSERT_NE(page, nullptr);
    page->view()->setNeedsLayout();
    page->view()->layoutIfNeeded();
    // The picture view is found through the reference stored on the page's view, which is how
    // later passes can find it again.
    auto* background = objc::as<UIImageView>(mark(page->view(), lsBackgroundViewKey));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(CGImageGetPixel(background->image()->CGImage(), 0, 0), kGlobal);
    UITableView* table = page->tableView();
    auto* row = objc::as<MMAlphaTableViewCell>(cellAt(table, 0, 0));
    ASSERT_NE(row, nullptr);
    row->setNeedsLayout();
    row->layoutIfNeeded();
    EXPECT_NEAR(componentsOf(row->backgroundColor()).a, 0.4, 1e-6);
    // The two inner views must be clear for the tint to count once. Two layers of 0.4 would cover
    // 1 - 0.6 * 0.6 = 0.64 of the picture.
    EXPECT_EQ(row->backView()->backgroundColor()->alphaComponent(), 0);
    EXPECT_EQ(row->contentView()->backgroundColor()->alphaComponent(), 0);
    // The host colours the row again: the tint, not the host's colour.
    row->setBackgroundColor(UIColor::whiteColor());
    EXPECT_NEAR(componentsOf(row->backgroundColor()).a, 0.4, 1e-6);
    // The table's plain note strip gives way to the picture.
    UIView* strip = nullptr;
    // The class is compared exactly, so rows, labels and other subclasses of UIView are passed
    // over, and the height of 44 picks the strip among the plain views that remain.
    for (const Strong<UIView>& s : table->subviews())
        if (objc::object_getClass(s.get()) == UIView::class_() && s->frame().size.height == 44) strip = s.get();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(isClear(strip));
}

TEST_F(HostPageCardsTest, CellClearingTabPagesAndTheChatsPageClearTheirRows) {
    startThemed();
    for (const char* screen : {"finder", "finder-follow", "groups"}) {
        SCOPED_TRACE(screen);
        show(screen);
        auto* page = objc::as<MMUIBaseViewController>(visiblePage());
        ASSERT_NE(page, nullptr);
        // The appearance methods are sent once more by hand, now that the page has its rows, so
        // the passes that clear them run on cells that exist.
        objc::send<void>(page, SEL_("viewWillAppear:"), BOOL(NO));
        objc::send<void>(page, SEL_("viewDidAppear:"), BOOL(NO));
        UITableView* table = page->tableView();
        // Without this check an empty table would pass, as the loop below would have nothing to
        // look at.
        ASSERT_FALSE(cellsOf(table).empty());
        for (UITableViewCell* cell : cellsOf(table)) {
            EXPECT_EQ(cell->backgroundColor()->alphaComponent(), 0);
            EXPECT_EQ(cell->contentView()->backgroundColor()->alphaComponent(), 0);
        }
        // The name is wrapped because comparing two char pointers with == compares addresses and
        // not text.
        if (std::string_view(screen) == "groups") {
            // The chats page lays its picture into the table and keeps the
            // table's own views clear.
            auto* still = objc::as<UIImageView>(table->backgroundView());
            ASSERT_NE(still, nullptr);
            EXPECT_EQ(still->tag(), kLSTableBackgroundTag);
            EXPECT_TRUE(mark(table, lsTableDoneKey));
        }
    }
}

TEST_F(HostPageCardsTest, TheCardTabPageClearsItsTableALittleLaterWhileItLives) {
    startThemed();
    // No page background: only the card pass clears the table.
    settings()->setThemePageBgEnabled(NO);
    settings()->setRoundCardEnabled(YES);
    show("wallet");
    auto* page = visible<MMServiceListViewController>();
    ASSERT_NE(page, nullptr);
    UITableView* table = page->tableView();
    // Painted white after the page is up, so that a later clear colour can only come from a pass
    // that runs after this line.
    table->setBackgroundColor(UIColor::whiteColor());
    objc::send<void>(page, SEL_("viewWillAppear:"), BOOL(NO));
    HostRunUntilIdle();
    // Still opaque although the run loop is idle: the pass waits for time to go by, not just for
    // its turn.
    EXPECT_EQ(table->backgroundColor()->alphaComponent(), 1);
    // Moves the host's clock on without a real wait. The pass has to come due within these 0.15
    // seconds.
    LSPlatformAdvanceClock(0.15);
    HostRunUntilIdle();
    EXPECT_EQ(table->backgroundColor()->alphaComponent(), 0);
    // A page gone before the pass comes is not touched.
    {
        // The strong reference ends with the block, after the pass has been scheduled and before
        // the clock moves on. The delayed pass must therefore not count on the page still being
        // there; nothing is left to compare, so the test is that it runs through.
        Strong<MMServiceListViewController> gone = UIViewController::create<MMServiceListViewController>();
        gone->view()->layoutIfNeeded();
        objc::send<void>(gone.get(), SEL_("viewWillAppear:"), BOOL(NO));
    }
    LSPlatformAdvanceClock(0.15);
    HostRunUntilIdle();
}

TEST_F(HostPageCardsTest, ChatRowsNoteTheirSectionForTheBubbleRotation) {
    startThemed();
    show("chat");
    auto* chat = objc::as<MMUIBaseViewController>(visiblePage());
    ASSERT_NE(chat, nullptr);
    UITableView* table = chat->tableView();
    ASSERT_NE(table, nullptr);
    UITableViewCell* row = nullptr;
    NSInteger section = -1;
    // Looks for a row beyond section 0, so that the noted number is not zero and cannot be
    // mistaken for an index that was merely reset.
    for (UITableViewCell* c : cellsOf(table)) {
        Strong<NSIndexPath> path = table->indexPathForCell(c);
        if (path && path->section() > 0) {
            row = c;
            section = path->section();
            break;
        }
    }
    ASSERT_NE(row, nullptr);
    for (BOOL rotation : {NO, YES}) {
        SCOPED_TRACE(rotation ? "rotation on" : "rotation off");
        settings()->setBubbleRotationEnabled(rotation);
        // No section is negative, so -7 can come only from here. If it is still there after the
        // layout, the row wrote nothing; if the rotation is on, the row's section has replaced it.
        LSSetBubbleRotationIndex(-7);
        row->setNeedsLayout();
        row->layoutIfNeeded();
        EXPECT_EQ(LSBubbleRotationIndex(), rotation ? section : -7);
    }
}

// --- rendered

class HostPageCardsRenderTest : public HostPageCardsTest, public ::testing::WithParamInterface<HostAppearance> {};

// The pixels are checked here because frames and colours can each be right while the layers still
// cover one another wrongly. The theme's page colour has to come through wherever no card is
// drawn.
TEST_P(HostPageCardsRenderTest, DiscoverAndMeShowThePageBetweenTheCardsAndInTheirCutCorners) {
    const bool dark = GetParam() == HostAppearance::Dark;
    startThemed(GetParam());
    settings()->setRoundCardEnabled(YES);
    settings()->setCellAlphaPercent(70);
    const CGPixel page = dark ? kPageDark : kPage;
    for (const char* screen : {"discover", "me"}) {
        SCOPED_TRACE(screen);
        // Going by way of the sessions page makes each screen appear anew with the settings above.
        show("sessions");
        show(screen);
        auto* controller = objc::as<MMUIBaseViewController>(visiblePage());
        ASSERT_NE(controller, nullptr);
        UITableView* table = controller->tableView();
        CGImageRef shot = renderAfterNextLayout(std::string(screen) + (dark ? "-dark" : "-light"));
        UIView* window = HostKeyWindow();
        // The first two sections' first rows, in window points.
        UITableViewCell* first = cellAt(table, 0, 0);
        UITableViewCell* second = cellAt(table, 0, 1);
        ASSERT_TRUE(first && second);
        // The picture is read in window points, while a cell's own coordinates start at its corner
        // and move with the table, so both rows are converted first.
        const CGRect a = first->convertRectToView(first->bounds(), window);
        const CGRect b = second->convertRectToView(second->bounds(), window);
        // One point is one pixel in the picture. Coordinates must not be negative, as the cast to
        // size_t would turn them into huge ones.
        auto at = [&](CGFloat x, CGFloat y) { return CGImageGetPixel(shot, size_t(std::lround(x)), size_t(std::lround(y))); };
        EXPECT_EQ(a.origin.x, 12);
        // Beside the cards, between them and in their cut corners: the page.
        EXPECT_TRUE(near(at(5, a.origin.y + a.size.height / 2), page));
        // Halfway between the bottom of the first card and the top of the second. If they end and
        // begin at 200 and 210, the sample is taken at 205.
        EXPECT_TRUE(near(at(200, (a.origin.y + a.size.height + b.origin.y) / 2), page))
            << "gap " << a.origin.y + a.size.height << ".." << b.origin.y;
        // The first row of section 1 carries the top corners of its card. One point inside the
        // edges the rounding has cut the card away; a square corner would show the tint here.
        EXPECT_TRUE(near(at(a.origin.x + 1, b.origin.y + 1), page));
        // Two points are taken off and not one because the right edge is exclusive: a row from 12
        // and 366 wide ends before 378, so its last pixel is 377 and the sample is 376, as far in
        // as 13 is on the left.
        EXPECT_TRUE(near(at(a.origin.x + a.size.width - 2, b.origin.y + 1), page));
        // Inside a card: the card's tint over the page, not the page.
        const CGPixel inside = at(a.origin.x + a.size.width - 60, b.origin.y + b.size.height / 2);
        // Needed besides the bounds below, since the dark page's red of 90 is itself under 120 and
        // would pass that check without any card.
        EXPECT_FALSE(near(inside, page, 10));
        // At 70 percent a white tint over the light page gives a green of about 0.7 * 255 + 0.3 *
        // 160 = 226, while the page itself has 160. A dark tint of 0.15 gives a red of about 0.7 *
        // 38 + 0.3 * 90 = 54.
        if (dark) {
            EXPECT_LT(inside.r, 120);
        } else {
            EXPECT_GT(inside.g, 200);
        }
    }
}

// Runs the rendered test once for each appearance and names the runs after it, so a failure says
// which one broke.
INSTANTIATE_TEST_SUITE_P(Appearances, HostPageCardsRenderTest, ::testing::Values(HostAppearance::Light, HostAppearance::Dark),
                         [](const auto& info) { return info.param == HostAppearance::Dark ? "Dark" : "Light"; });

} // namespace
