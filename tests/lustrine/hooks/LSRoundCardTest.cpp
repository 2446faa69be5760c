// Round cards: the corners of a row by list kind, the card a cell gets (its
// mask, the card view behind its content, the border lines with their dash
// styles and insets), where round cards apply, and the three hooks that keep
// the look: the swipe strip, the host's card backgrounds and the grouped
// table's headers.

#include "support/ThemedHost.h"

#include "host/views/HostViews.h"
#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSRoundCard.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartzcore/CAGradientLayer.h"
#include "platform/quartzcore/CAShapeLayer.h"
#include "platform/uikit/UISwipeActionsConfiguration.h"
#include "platform/uikit/UITableView.h"

#include <gtest/gtest.h>

namespace {

using Kind = LSRoundCardListKind;

// Each case describes a list by numbers alone, so the corner rule is checked without a table or a
// theme. The row under test must be the one at section and row, and the result is the set of
// corners that row rounds: all for a card of its own, top or bottom at a card's ends, 0 inside a
// card.
TEST(RoundCardCorners, EachListKindCutsItsOwnCorners) {
    struct Case {
        const char* what;
        Kind kind;
        // Row count of each section, indexed by section: {0, 2} is an empty section 0 followed by
        // a section 1 with two rows.
        std::vector<NSInteger> rows;
        // Header height above each section, filled in for the contacts cases, where it decides
        // whether two sections share a card. With {0, 1} the 1-point header lets the card run on,
        // so the last row of section 0 and the first of section 1 both get 0; with {0, 28} section
        // 1 starts a new card, and its single row gets all corners.
        std::vector<CGFloat> headers;
        NSInteger section, row;
        // Position of the filter bar's row, or -1, -1 when the list has none. The bar belongs to
        // no card: with four rows and the bar at row 3, the card spans rows 0 to 2 and row 2 takes
        // the bottom corners. A bar in another section changes nothing, as the case with section 2
        // shows.
        NSInteger filterSection, filterRow;
        // Uses the same bits as a layer's maskedCorners, which the cell test below compares with
        // these constants directly.
        NSUInteger corners;
    };
    // The service cases treat sections 1 and up as one continuous card: in {1, 2, 3} it starts at
    // section 1 row 0 and ends at section 2 row 2. Section 0 stays out of it and is carded by
    // itself.
    const Case cases[] = {
        {"one row", Kind::Plain, {1}, {}, 0, 0, -1, -1, kLSCornersAll},
        {"two rows, first", Kind::Plain, {2}, {}, 0, 0, -1, -1, kLSCornersTop},
        {"two rows, last", Kind::Plain, {2}, {}, 0, 1, -1, -1, kLSCornersBottom},
        {"middle", Kind::Plain, {3}, {}, 0, 1, -1, -1, 0},
        {"bar at the end of two rows: the chat", Kind::SessionList, {0, 2}, {}, 1, 0, 1, 1, kLSCornersAll},
        {"bar at the end of two rows: the bar", Kind::SessionList, {0, 2}, {}, 1, 1, 1, 1, 0},
        {"bar at the end: first chat", Kind::SessionList, {0, 4}, {}, 1, 0, 1, 3, kLSCornersTop},
        {"bar at the end: last chat", Kind::SessionList, {0, 4}, {}, 1, 2, 1, 3, kLSCornersBottom},
        {"bar at the top: first after it", Kind::SessionList, {4}, {}, 0, 1, 0, 0, kLSCornersTop},
        {"bar at the top: last", Kind::SessionList, {4}, {}, 0, 3, 0, 0, kLSCornersBottom},
        {"session list, other section", Kind::SessionList, {1, 2, 5}, {}, 2, 4, 0, 0, kLSCornersBottom},
        {"contacts: continued below", Kind::ContactsList, {2, 2}, {0, 1}, 0, 1, -1, -1, 0},
        {"contacts: continues above", Kind::ContactsList, {2, 2}, {0, 1}, 1, 0, -1, -1, 0},
        {"contacts: last of the card", Kind::ContactsList, {2, 2}, {0, 1}, 1, 1, -1, -1, kLSCornersBottom},
        {"contacts: thick header starts a card", Kind::ContactsList, {2, 1}, {0, 28}, 1, 0, -1, -1, kLSCornersAll},
        {"services: first of sections 1..", Kind::ServiceList, {1, 2, 3}, {}, 1, 0, -1, -1, kLSCornersTop},
        {"services: middle section", Kind::ServiceList, {1, 2, 3, 1}, {}, 2, 0, -1, -1, 0},
        {"services: last", Kind::ServiceList, {1, 2, 3}, {}, 2, 2, -1, -1, kLSCornersBottom},
        {"services: one row in one section", Kind::ServiceList, {1, 1}, {}, 1, 0, -1, -1, kLSCornersAll},
        {"services: section 0 is plain", Kind::ServiceList, {1, 2}, {}, 0, 0, -1, -1, kLSCornersAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LSRoundCardPlace place;
        place.kind = c.kind;
        place.rows = c.rows;
        place.headers = c.headers;
        place.section = c.section;
        place.row = c.row;
        place.filterSection = c.filterSection;
        place.filterRow = c.filterRow;
        EXPECT_EQ(LSRoundCardCorners(place), c.corners);
    }
}

// Fixture for the tests that need live views. Order matters in its set-up: the theme is installed
// before the extension starts, and round cards are switched on after that, so each test begins
// with the gate open and the cards enabled.
class RoundCardTest : public ThemedHostTest {
protected:
    void SetUp() override {
        ThemedHostTest::SetUp();
        // A theme with a page background: the theming gate is open.
        installTheme("cards", {{"res/bg_home.png", themedhost::png(CGPixel{20, 40, 200, 255})}});
        start();
        // A fatal failure here keeps the test body from running, so a closed gate is reported as
        // such and not as a missing card.
        ASSERT_TRUE(LSThemingActive());
        settings()->setRoundCardEnabled(YES);
    }
    static LSSettings* settings() { return LSSettings::shared(); }

    // Passes the corners straight in with a null table, which leaves out the lookup of the row's
    // place. The frame starts at x 12 so that a mask or card laid out from the frame instead of
    // the bounds would show up, and the border test counts on the default 369 by 72 size.
    static Strong<UITableViewCell> cardedCell(NSUInteger corners, CGSize size = CGSizeMake(369, 72)) {
        Strong<UITableViewCell> cell = UITableViewCell::make(UITableViewCellStyleDefault, "Row");
        cell->setFrame(CGRect{{12, 0}, size});
        cell->contentView()->setFrame(cell->bounds());
        LSApplyRoundCardAt(cell.get(), nullptr, corners);
        return cell;
    }
    static UIView* card(UITableViewCell* cell) { return cell->contentView()->viewWithTag(kLSRoundCardViewTag); }
    // Looks among the card's own sublayers, so the cell must already have a card. Null means that
    // no shape layer of that name is there.
    static CAShapeLayer* border(UITableViewCell* cell, const char* name) {
        for (const Strong<CALayer>& l : card(cell)->layer()->sublayers())
            if (l->name() == name) return objc::as<CAShapeLayer>(l.get());
        return nullptr;
    }
};

TEST_F(RoundCardTest, ACellGetsItsMaskAndTheCardBehindItsContent) {
    settings()->setRoundCardRadius(12);
    settings()->setCellAlphaPercent(60);
    Strong<UITableViewCell> top = cardedCell(kLSCornersTop);
    auto* mask = objc::as<CAShapeLayer>(top->layer()->mask());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->frame(), top->bounds());
    EXPECT_TRUE(top->clipsToBounds());
    UIView* view = card(top.get());
    ASSERT_NE(view, nullptr);
    // Subviews are ordered back to front, so being first puts the card behind the cell's content.
    EXPECT_EQ(top->contentView()->subviews().front().get(), view);
    EXPECT_EQ(view->frame(), top->bounds());
    EXPECT_EQ(view->layer()->cornerRadius(), 12);
    EXPECT_EQ(view->layer()->maskedCorners(), kLSCornersTop);
    // UIKit's hit testing passes over a view with interaction off, so the card takes no touches
    // meant for the content.
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_NEAR(view->backgroundColor()->alphaComponent(), 0.6, 1e-6);
    // The card is made once; a middle row has no mask.
    LSApplyRoundCardAt(top.get(), nullptr, 0);
    // The same cell is applied again with other corners, as happens when a table reuses it: the
    // old mask has to go, or a middle row would keep its rounded top.
    EXPECT_EQ(top->layer()->mask(), nullptr);
    EXPECT_EQ(card(top.get()), view);

    // The filter bar's row and a cell being swiped keep what they have.
    Strong<UITableViewCell> bar = UITableViewCell::make(UITableViewCellStyleDefault, kLSFilterBarCellIdentifier);
    // All corners are asked for, so the missing card can come from the reuse identifier alone.
    LSApplyRoundCardAt(bar.get(), nullptr, kLSCornersAll);
    EXPECT_EQ(card(bar.get()), nullptr);
    Strong<UITableViewCell> swiped = UITableViewCell::make(UITableViewCellStyleDefault, "Row");
    // This associated mark is what tells a cell being swiped from an ordinary one; the reuse
    // identifier is the usual "Row".
    objc::objc_setAssociatedObject(swiped.get(), &lsCardEditingKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    LSApplyRoundCardAt(swiped.get(), nullptr, kLSCornersAll);
    EXPECT_EQ(swiped->layer()->mask(), nullptr);
}

TEST_F(RoundCardTest, BordersTakeTheirStyleWidthAndInsets) {
    settings()->setRoundCardBorderColorHex("FF0000");
    struct Case {
        NSInteger style;
        double width;
        NSInteger radius;
        std::vector<CGFloat> dash;
        bool inner;
        // The inner line is half as wide as the outer one: 2 gives 1 and 3 gives 1.5. Its radius
        // is the card's less the inset: 12 - 3.5 = 8.5, while 4 - 4.5 would be negative and
        // becomes 0.
        CGFloat innerLine, innerRadius;
    };
    const Case cases[] = {
        {0, 2, 12, {}, false, 0, 0},
        {1, 2, 12, {6, 4}, false, 0, 0},
        {3, 1, 12, {2, 3}, false, 0, 0},
        {2, 2, 12, {}, true, 1, 8.5},
        {2, 3, 4, {}, true, 1.5, 0},  // the inner radius stops at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        settings()->setRoundCardBorderStyle(c.style);
        settings()->setRoundCardBorderWidth(c.width);
        settings()->setRoundCardRadius(c.radius);
        // A new cell for each case, so that no line from the previous style can be mistaken for
        // this one's.
        Strong<UITableViewCell> cell = cardedCell(kLSCornersAll);
        CAShapeLayer* outer = border(cell.get(), "rcBorder");
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->lineWidth(), c.width);
        EXPECT_EQ(outer->lineDashPattern(), c.dash);
        EXPECT_EQ(outer->zPosition(), 100);
        // All corners: the bounds inset by half the line.
        const CGRect box = CGPathGetBoundingBox(outer->path());
        // A stroke is centred on its path, so insetting by half the width keeps the whole line
        // inside the mask: a width of 2 puts the path at x 1 and makes it 367 wide.
        EXPECT_NEAR(box.origin.x, c.width / 2, 1e-6);
        EXPECT_NEAR(box.size.width, 369 - c.width, 1e-6);
        CAShapeLayer* inner = border(cell.get(), "rcBorder2");
        // A mismatch ends the test here, so the skip below is reached just when the case expects
        // no second line.
        ASSERT_EQ(inner != nullptr, c.inner);
        if (!inner) continue;
        // The inner path lies 1.5 points further in than the outer line's full width. For a width
        // of 2 that is 3.5 on each side, which leaves a height of 72 - 7 = 65.
        const CGFloat inset = CGFloat(c.width) + 1.5;
        EXPECT_EQ(inner->lineWidth(), c.innerLine);
        EXPECT_EQ(inner->zPosition(), 101);
        const CGRect innerBox = CGPathGetBoundingBox(inner->path());
        EXPECT_NEAR(innerBox.origin.x, inset, 1e-6);
        EXPECT_NEAR(innerBox.size.height, 72 - 2 * inset, 1e-6);
        EXPECT_EQ(std::max<CGFloat>(c.radius - inset, 0), c.innerRadius);
    }
    // Open paths for top-only and bottom-only cards, two lines for the middle.
    settings()->setRoundCardBorderStyle(0);
    settings()->setRoundCardBorderWidth(2);
    Strong<UITableViewCell> top = cardedCell(kLSCornersTop);
    // A top-only card is inset at its top edge and runs on to the cell's bottom, so it joins the
    // row below: 72 less half the line of 2 is 71.
    EXPECT_NEAR(CGPathGetBoundingBox(border(top.get(), "rcBorder")->path()).size.height, 72 - 1, 1e-6);
    Strong<UITableViewCell> middle = cardedCell(0);
    const CGRect lines = CGPathGetBoundingBox(border(middle.get(), "rcBorder")->path());
    EXPECT_NEAR(lines.origin.x, 1, 1e-6);
    EXPECT_NEAR(lines.size.width, 369 - 2, 1e-6);
    // The two side lines run the full height with no inset, so they meet those of the neighbouring
    // rows without a gap.
    EXPECT_EQ(lines.size.height, 72);
    // No width or no colour: no lines.
    settings()->setRoundCardBorderWidth(0);
    // Applied to the cell that had its border a moment ago, so this checks that existing lines are
    // removed as well as that none are added.
    LSApplyRoundCardAt(top.get(), nullptr, kLSCornersTop);
    EXPECT_EQ(border(top.get(), "rcBorder"), nullptr);
    EXPECT_EQ(border(top.get(), "rcBorder2"), nullptr);
}

TEST_F(RoundCardTest, InsetGroupedTablesAreNeverCarded) {
    Strong<UITableView> inset = UITableView::make(CGRectMake(0, 0, 393, 600), UITableViewStyleInsetGrouped);
    Strong<UITableView> marked = UIView::make<UITableView>(CGRectMake(0, 0, 393, 600));
    objc::objc_setAssociatedObject(marked.get(), &lsRoundCardTableKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    // Both tables carry the same mark, which leaves the table style as the one thing that can make
    // the answers differ.
    objc::objc_setAssociatedObject(inset.get(), &lsRoundCardTableKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    EXPECT_TRUE(LSRoundCardEnabledForTable(marked.get()));
    EXPECT_FALSE(LSRoundCardEnabledForTable(inset.get()));
    EXPECT_FALSE(LSIsGroupedHostTable(inset.get()));
    settings()->setRoundCardEnabled(NO);
    EXPECT_FALSE(LSRoundCardEnabledForTable(marked.get())) << "every switch off";
}

TEST_F(RoundCardTest, TheSwipeStripKeepsItsColourWhileAThemeIsOn) {
    Strong<UISwipeActionPullView> pull = UIView::make<UISwipeActionPullView>(CGRectMake(0, 0, 80, 72));
    pull->setBackgroundColor(UIColor::redColor());
    pull->setBackgroundColor(UIColor::clearColor());
    // The clear colour was dropped and the opaque red before it stayed. The blue set next does go
    // through, so the strip can still change from one opaque colour to another.
    EXPECT_EQ(pull->backgroundColor()->alphaComponent(), 1);
    pull->setBackgroundColor(UIColor::blueColor());
    CGFloat r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(pull->backgroundColor()->getRed(&r, &g, &b, &a));
    EXPECT_EQ(b, 1);
    // With the extension switched off the gate is closed: UIKit's clear goes through.
    settings()->setPluginEnabled(NO);
    pull->setBackgroundColor(UIColor::clearColor());
    EXPECT_EQ(pull->backgroundColor()->alphaComponent(), 0);
    settings()->setPluginEnabled(YES);
}

TEST_F(RoundCardTest, TheHostsCardBackgroundsFollowTheCards) {
    settings()->setCellAlphaPercent(80);
    Strong<UITableView> table = UIView::make<UITableView>(CGRectMake(0, 0, 393, 600));
    objc::objc_setAssociatedObject(table.get(), &lsRoundCardTableKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    Strong<MMCardCellBackgroundView> carded = UIView::make<MMCardCellBackgroundView>(CGRectMake(0, 0, 369, 72));
    // The view is placed in the marked table before its layout pass, the pass after which its
    // gradient is checked.
    table->addSubview(carded.get());
    // Without a pending layout, layoutIfNeeded would do nothing; marking the view first makes the
    // pass run right here.
    carded->setNeedsLayout();
    carded->layoutIfNeeded();
    auto* gradient = objc::as<CAGradientLayer>(carded->gradientLayer());
    ASSERT_NE(gradient, nullptr);
    ASSERT_EQ(gradient->colors().size(), 2u);
    EXPECT_EQ(CGColorGetAlpha(gradient->colors()[0]), 0);
    // The gradient fades from transparent to fully opaque, although the cell alpha is set to 80
    // percent. That is why the card colour is raised to alpha 1 before it is compared below.
    EXPECT_EQ(CGColorGetAlpha(gradient->colors()[1]), 1);
    EXPECT_TRUE(CGColorEqualToColor(gradient->colors()[1], LSRoundCardCellColor()->colorWithAlphaComponent(1)->CGColor()));

    // Where no card is drawn: plain white in the light appearance, no gradient.
    settings()->setRoundCardEnabled(NO);
    // A second view, outside any table, so that no gradient from the first one can be left on it.
    Strong<MMCardCellBackgroundView> flat = UIView::make<MMCardCellBackgroundView>(CGRectMake(0, 0, 369, 72));
    flat->setNeedsLayout();
    flat->layoutIfNeeded();
    for (const Strong<CALayer>& l : flat->layer()->sublayers()) EXPECT_EQ(objc::as<CAGradientLayer>(l.get()), nullptr);
    CGFloat white = 0, alpha = 0;
    ASSERT_TRUE(flat->backgroundColor()->getWhite(&white, &alpha));
    EXPECT_EQ(white, 1);
}

TEST_F(RoundCardTest, TheGroupedTablesLayoutClearsItsSectionHeaders) {
    // The class is looked up by name in the runtime and built through the general view factory, so
    // the result has to be cast back to a table before use.
    Class grouped = objc::objc_getClass("MMGroupedTableView");
    ASSERT_NE(grouped, nullptr);
    Strong<UIView> made = UIView::makeOfClass(grouped, CGRectMake(0, 0, 393, 600));
    Strong<UITableView> table(objc::as<UITableView>(made.get()));
    ASSERT_NE(table, nullptr);
    objc::objc_setAssociatedObject(table.get(), &lsRoundCardTableKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::Retain);
    // A plain white view of the table's full size, with a child inside it so that it is a
    // container and not an empty leaf.
    Strong<UIView> stray = UIView::make(CGRectMake(0, 0, 393, 600));
    stray->setBackgroundColor(UIColor::whiteColor());
    Strong<UIView> child = UIView::make(CGRectMake(0, 0, 10, 10));
    stray->addSubview(child.get());
    table->addSubview(stray.get());
    table->setNeedsLayout();
    table->layoutIfNeeded();
    // The backdrop as tall as the table no longer paints over the page.
    EXPECT_EQ(stray->backgroundColor() ? stray->backgroundColor()->alphaComponent() : 0, 0);
}

} // namespace
