// The list clearing passes on views built by hand: how deep each pass and
// walk reaches, what the list clearing spares, which enclosing table the
// position tests look at; small icons inside cells keep their pictures, and
// the large button icons are fitted into their buttons only while a theme
// is active, never taken away.

#include "support/ThemedHost.h"
#include "support/HookTestSupport.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewCell.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using hooktest::isClear;
using hooktest::mark;
using themedhost::png;

// The scale of 1 makes a point equal a pixel, so `side` is also the image's size in points, which
// the size limits below are tested against. The casts drop any fraction, so pass whole numbers.
Strong<UIImage> square(CGFloat side) {
    return UIImage::imageWithCGImage(CGImageCreateFilled(size_t(side), size_t(side), CGPixel{10, 120, 200, 255}), 1);
}

class ListBackgroundsTest : public ThemedHostTest {};

/// A chain of `levels` plain views below a root; element i is at level i + 1.
/// Each is opaque near-white and tall, as the host's backdrops are.
std::vector<Strong<UIView>> chain(UIView* root, int levels) {
    std::vector<Strong<UIView>> out;
    UIView* parent = root;
    for (int i = 0; i < levels; ++i) {
        Strong<UIView> v = UIView::make(CGRectMake(0, 0, 393, 200));
        // The grey of 0.95 is deliberately not pure white: the white backdrop walk below must
        // still take it for white, or its case of thirty cleared levels fails.
        v->setBackgroundColor(UIColor::colorWithRed(0.95, 0.95, 0.95, 1));
        parent->addSubview(v.get());
        // Each new view becomes the parent of the next, so the chain never branches and a view's
        // index in the result is its level minus one.
        parent = v.get();
        out.push_back(v);
    }
    return out;
}

// Every pass with a depth starts at 0 on the root and clears one level more than the limit in its
// name: 10 gives level 11, 6 gives 7, 4 gives 5. That fits a walk that clears the subviews of the
// view it is given, so depth 0 already accounts for level 1 and the root itself is not looked at
// here.
TEST(ListClearingDepth, EachPassAndWalkStopsPastItsLimit) {
    Strong<UIImage> image = square(30);
    const struct {
        const char* name;
        std::function<void(UIView*)> run;
        int deepest;  // the deepest level it clears
    } cases[] = {
        {"list subviews, 10", [](UIView* v) { LSClearListSubviews(v, nullptr, 0); }, 11},
        {"cell contents, 10", [](UIView* v) { LSClearCellContentBackgrounds(v, 0); }, 11},
        {"labels and images, 10", [](UIView* v) { LSClearLabelAndImageBackgrounds(v, 0); }, 11},
        {"Moments timeline, 6", [&](UIView* v) { LSMomentsTimelineWalk(v, image.get(), nullptr, 0); }, 7},
        {"leaf backgrounds, 4", [](UIView* v) { LSClearLeafBackgroundsWalk(v, 0); }, 5},
        {"search bar, 5", [](UIView* v) { LSClearSearchBarWalk(v, 0); }, 6},
        {"white backdrops, no limit", [](UIView* v) { LSClearWhiteBackdropsWalk(v); }, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root and chain for each case, because a pass leaves its views clear and the next
        // case would find nothing left to measure.
        Strong<UIView> root = UIView::make(CGRectMake(0, 0, 393, 852));
        const std::vector<Strong<UIView>> views = chain(root.get(), 30);
        c.run(root.get());
        // Thirty levels reach well past the largest limit of 11, so both sides of each limit are
        // checked. A pass that goes one level too deep or stops one too early fails at exactly
        // that level, and the message names it.
        for (int level = 1; level <= 30; ++level)
            EXPECT_EQ(isClear(views[size_t(level - 1)].get()), level <= c.deepest) << "level " << level;
    }

    // The finders reach as deep as their walks: a table five levels down
    // is found, six levels down is not; a page image view seven levels down
    // gets the image, eight levels down does not.
    for (int level : {5, 6}) {
        Strong<UIView> root = UIView::make(CGRectMake(0, 0, 393, 852));
        // One plain view fewer than `level`, because the table itself fills the last level: for 5
        // there are four plain views and the table is the fifth.
        const std::vector<Strong<UIView>> views = chain(root.get(), level - 1);
        Strong<UITableView> table = UIView::make<UITableView>(CGRectMake(0, 0, 393, 400));
        (views.empty() ? root.get() : views.back().get())->addSubview(table.get());
        EXPECT_EQ(LSFindFirstTableWalk(root.get(), 0), level <= 5 ? table.get() : nullptr) << level;
    }
    for (int level : {7, 8}) {
        Strong<UIView> root = UIView::make(CGRectMake(0, 0, 393, 852));
        const std::vector<Strong<UIView>> views = chain(root.get(), level - 1);
        Strong<UIImageView> tagged = UIView::make<UIImageView>(CGRectMake(0, 0, 393, 852));
        // The walk finds its target by this tag. The plain views above it carry none and only
        // serve to push the image view down to the wanted level.
        tagged->setTag(kLSPageImageTag);
        views.back()->addSubview(tagged.get());
        LSSetTaggedBackgroundImageWalk(root.get(), image.get(), 0);
        // The comparison is by pointer, so the walk must assign the very image it was given and
        // not a scaled or redrawn one.
        EXPECT_EQ(tagged->image() == image.get(), level <= 7) << level;
    }
}

TEST_F(ListBackgroundsTest, ListClearingSparesControlsAndPicturesAndStopsAtCells) {
    // The theme is installed before the host starts, and a single global background is all it
    // holds.
    installTheme("spare", {{"res/bg_global.png", png(CGPixel{200, 60, 60, 255})}});
    start();
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 393, 852));
    // A plain white view like the ones the pass clears elsewhere. Being passed as the second
    // argument is what spares it.
    Strong<UIView> skip = UIView::make(CGRectMake(0, 0, 393, 852));
    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeCustom);
    Strong<UILabel> label = UIView::make<UILabel>(CGRectMake(0, 0, 100, 20));
    // Two image views on either side of the size limit: the one with a 60-point picture keeps its
    // background, the one with a 40-point picture loses it. The exact limit lies somewhere between
    // and is not pinned here.
    Strong<UIImageView> wide = UIView::make<UIImageView>(CGRectMake(0, 0, 60, 60));
    wide->setImage(square(60));
    Strong<UIImageView> narrow = UIView::make<UIImageView>(CGRectMake(0, 0, 40, 40));
    narrow->setImage(square(40));
    Strong<UITableViewCell> cell = UITableViewCell::make(UITableViewCellStyleDefault, "row");
    cell->setFrame(CGRectMake(0, 0, 393, 56));
    // One view directly in the content view and one inside that. The list pass clears the first
    // and leaves the second, so its reach into a cell ends one level below the content view.
    Strong<UIView> inContent = UIView::make(CGRectMake(0, 0, 100, 40));
    Strong<UIView> belowThat = UIView::make(CGRectMake(0, 0, 10, 10));
    cell->contentView()->addSubview(inContent.get());
    inContent->addSubview(belowThat.get());
    // The casts are needed because the braced list must have a single element type, and mixed
    // pointers to buttons, labels and images would not deduce one. The cell is left out since its
    // own colour is checked separately at the end.
    for (UIView* v : {skip.get(), static_cast<UIView*>(button.get()), static_cast<UIView*>(label.get()),
                      static_cast<UIView*>(wide.get()), static_cast<UIView*>(narrow.get()), inContent.get(), belowThat.get()}) {
        v->setBackgroundColor(UIColor::whiteColor());
    }
    // The two views inside the cell are missing here because they already hang in its content
    // view; adding them to the root would move them out of it.
    for (UIView* v : {skip.get(), static_cast<UIView*>(button.get()), static_cast<UIView*>(label.get()),
                      static_cast<UIView*>(wide.get()), static_cast<UIView*>(narrow.get()), static_cast<UIView*>(cell.get())}) {
        root->addSubview(v);
    }
    LSClearListSubviews(root.get(), skip.get(), 0);
    for (auto [view, cleared] : {std::pair<UIView*, bool>{skip.get(), false}, {button.get(), false}, {label.get(), false},
                                 {wide.get(), false}, {narrow.get(), true}, {inContent.get(), true}, {belowThat.get(), false}}) {
        EXPECT_EQ(isClear(view), cleared) << LSClassNameOf(view) << " " << view->frame().size.width;
        // Among these views only the small image view is both cleared and marked to stay clear.
        // The view inside the cell is cleared without the mark, so a cleared background does not
        // imply one.
        EXPECT_EQ(mark(view, lsKeepClearKey) != nullptr, cleared && view == narrow.get());
    }
    // The cell takes the cell colour at the user's cell alpha.
    LSSettings::shared()->setCellAlphaPercent(40);
    // The pass runs again over the same tree, so the new percentage has to reach a cell that an
    // earlier run has already treated: 40 becomes an alpha of 0.4.
    LSClearListSubviews(root.get(), skip.get(), 0);
    ASSERT_NE(cell->backgroundColor(), nullptr);
    EXPECT_NEAR(cell->backgroundColor()->alphaComponent(), 0.4, 1e-6);
    ASSERT_NE(cell->contentView()->backgroundColor(), nullptr);
    // The content view lies over the cell, so it must be fully transparent; a colour of its own
    // would be blended on top of the 0.4 and hide the user's setting.
    EXPECT_EQ(cell->contentView()->backgroundColor()->alphaComponent(), 0);
}

// The tables are nested, outer around inner around the view, because the two questions only give
// different answers when the nearest table and a farther one are marked differently.
TEST(ListClearingPosition, TheNearestTableDecidesForThePageAndAnyTableForTheTimeline) {
    Strong<UITableView> outer = UIView::make<UITableView>(CGRectMake(0, 0, 393, 852));
    Strong<UITableView> inner = UIView::make<UITableView>(CGRectMake(0, 0, 393, 400));
    Strong<UIView> view = UIView::make(CGRectMake(0, 0, 10, 10));
    outer->addSubview(inner.get());
    inner->addSubview(view.get());
    EXPECT_FALSE(LSEnclosingTableView(view.get()));
    EXPECT_FALSE(LSIsInsideMarkedTable(view.get()));
    // A mark is an associated object stored under the address of its key, and the table retains
    // the number. Both marks go on the outer table first, while the inner one stays bare.
    objc::objc_setAssociatedObject(outer.get(), &lsTableDoneKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::RetainNonatomic);
    objc::objc_setAssociatedObject(outer.get(), &lsTimelineTableKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::RetainNonatomic);
    EXPECT_FALSE(LSEnclosingTableView(view.get())) << "the nearest table is unmarked";
    EXPECT_TRUE(LSIsInsideMarkedTable(view.get())) << "an outer timeline table counts";
    // Once the nearest table carries the page mark, the first question turns true as well, which
    // shows that it was the inner table that decided before.
    objc::objc_setAssociatedObject(inner.get(), &lsTableDoneKey, NSNumber::numberWithBool(true), objc::AssociationPolicy::RetainNonatomic);
    EXPECT_TRUE(LSEnclosingTableView(view.get()));
    EXPECT_FALSE(LSEnclosingTableView(UIView::make())) << "no table at all";

    // A table no page background cleared and that is no round-card table
    // keeps its section headers.
    Strong<UITableView> plain = UIView::make<UITableView>(CGRectMake(0, 0, 393, 400));
    Strong<UIView> header = UIView::make(CGRectMake(0, 0, 393, 30));
    header->setBackgroundColor(UIColor::whiteColor());
    plain->addSubview(header.get());
    LSClearSectionHeaders(plain.get());
    EXPECT_FALSE(isClear(header.get()));
}

TEST(ListClearingCards, WhiteCardButtonsAreInsetInTheirSuperview) {
    Strong<UIView> root = UIView::make(CGRectMake(0, 0, 393, 852));
    Strong<UIButton> card = UIButton::buttonWithType(UIButtonTypeCustom);
    card->setFrame(CGRectMake(0, 5, 393, 150));
    card->setBackgroundColor(UIColor::whiteColor());
    root->addSubview(card.get());
    Strong<UIView> backdrop = UIView::make(CGRectMake(0, 200, 393, 600));
    backdrop->setBackgroundColor(UIColor::whiteColor());
    root->addSubview(backdrop.get());
    // The 12 is the inset on each side and the 10 the corner radius. The card's x goes from 0 to
    // 12 and its width from 393 to 393 - 2 x 12 = 369, while y and height stay as they were.
    LSInsetWhiteCardsWalk(root.get(), 12, 10, 0);
    EXPECT_TRUE(CGRectEqualToRect(card->frame(), CGRectMake(12, 5, 369, 150)));
    EXPECT_EQ(card->layer()->cornerRadius(), 10);
    EXPECT_TRUE(card->layer()->masksToBounds());
    // The inset that was applied is kept on the card as a number, not merely as a flag, so the
    // test can read 12 back.
    auto* inset = objc::as<NSNumber>(mark(card.get(), lsRoundCardInsetKey));
    ASSERT_NE(inset, nullptr);
    EXPECT_EQ(inset->doubleValue(), 12);
    // The plain view is just as white and as wide as the card, yet it is cleared and marked
    // instead of inset.
    EXPECT_TRUE(isClear(backdrop.get()));
    EXPECT_TRUE(mark(backdrop.get(), lsKeepClearKey));
}

TEST_F(ListBackgroundsTest, CellClearingSparesEveryPictureButClearsWhatHoldsIt) {
    installTheme("cells", {{"res/bg_global.png", png(CGPixel{200, 60, 60, 255})}});
    start();
    Strong<UIView> cell = UIView::make(CGRectMake(0, 0, 393, 64));
    // The holder covers the whole cell and is white, so it would hide the page behind the row. It
    // must be cleared although it contains pictures that must not be touched.
    Strong<UIView> holder = UIView::make(CGRectMake(0, 0, 393, 64));
    holder->setBackgroundColor(UIColor::whiteColor());
    cell->addSubview(holder.get());
    struct Icon {
        const char* name;
        CGFloat side;
    };
    // Arrows, like and comment icons are 20 points or less; avatars larger.
    const Icon icons[] = {{"arrow", 12}, {"like", 20}, {"photo", 48}};
    std::vector<Strong<UIImageView>> views;
    for (const Icon& i : icons) {
        Strong<UIImageView> v = UIView::make<UIImageView>(CGRectMake(0, 0, i.side, i.side));
        v->setImage(square(i.side));
        holder->addSubview(v.get());
        views.push_back(v);
    }
    // An image view without a picture, held as a plain view. At 20 points it is as large as the
    // like icon, so having no picture is what gets its background cleared.
    Strong<UIView> empty = UIView::make<UIImageView>(CGRectMake(0, 0, 20, 20));
    empty->setBackgroundColor(UIColor::whiteColor());
    holder->addSubview(empty.get());

    LSClearCellContentBackgrounds(cell.get(), 0);
    EXPECT_TRUE(isClear(holder.get()));
    EXPECT_TRUE(isClear(empty.get()));
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(icons[i].name);
        ASSERT_NE(views[i]->image(), nullptr);
        // The layer is asked too, because an image view could still report its image while the
        // layer that draws it had been emptied.
        EXPECT_TRUE(views[i]->layer()->contents());
    }
}

TEST_F(ListBackgroundsTest, LargeButtonIconsAreFittedWhileThemedAndNeverRemoved) {
    installTheme("buttons", {{"res/bg_global.png", png(CGPixel{200, 60, 60, 255})}});
    start();
    struct Case {
        const char* name;
        CGSize image;
        CGFloat button;     // the button's square side
        CGFloat expected;   // the image's width afterwards
    };
    // An icon is replaced only if it is square, large and bigger than its button. Each of the last
    // three cases breaks one of these conditions: the 64-point icon fits, the 44 x 30 picture is
    // not square, and the 30-point icon is too small to count although its button is only 20.
    const Case cases[] = {
        {"a 44-point icon in a 30-point button is fitted", CGSizeMake(44, 44), 30, 30},
        {"a 64-point icon that fits its button is kept", CGSizeMake(64, 64), 128, 64},
        {"a 44 x 30 picture is no square icon", CGSizeMake(44, 30), 20, 44},
        {"a 30-point icon is small", CGSizeMake(30, 30), 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strong<UIView> page = UIView::make(CGRectMake(0, 0, 393, 852));
        Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(0, 0, c.button, c.button));
        Strong<UIImage> image =
            UIImage::imageWithCGImage(CGImageCreateFilled(size_t(c.image.width), size_t(c.image.height), CGPixel{1, 2, 3, 255}), 1);
        // The same picture goes in as the button's image and as its background image, so one
        // expected width covers both.
        button->setImage(image.get(), UIControlStateNormal);
        button->setBackgroundImage(image.get(), UIControlStateNormal);
        page->addSubview(button.get());

        LSResizeButtonImages(page.get(), 0);
        ASSERT_NE(button->imageForState(UIControlStateNormal), nullptr);
        ASSERT_NE(button->backgroundImageForState(UIControlStateNormal), nullptr);
        EXPECT_EQ(button->imageForState(UIControlStateNormal)->size().width, c.expected);
        EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal)->size().width, c.expected);
        // The mark is set in every case, also where nothing was resized, and it is what makes the
        // second run below pass the button over.
        EXPECT_TRUE(mark(button.get(), lsButtonImagesDoneKey));
        // Where the picture was replaced, the host's original must still be reachable from the
        // button, and as the same object.
        if (c.expected != c.image.width) {
            EXPECT_EQ(mark(button.get(), lsButtonHostImageKey), image.get());
        }
        // A button is examined once.
        button->setImage(image.get(), UIControlStateNormal);
        LSResizeButtonImages(page.get(), 0);
        EXPECT_EQ(button->imageForState(UIControlStateNormal), image.get());
    }

    // With no theme active the host's icons stay exactly as they are.
    LSSetStartupReady(false);
    Strong<UIView> page = UIView::make(CGRectMake(0, 0, 393, 852));
    Strong<UIButton> button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 30, 30));
    Strong<UIImage> icon = square(44);
    button->setImage(icon.get(), UIControlStateNormal);
    page->addSubview(button.get());
    LSResizeButtonImages(page.get(), 0);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), icon.get());
    // No mark is left while no theme is active, so the button can still be examined later on.
    EXPECT_FALSE(mark(button.get(), lsButtonImagesDoneKey));
    // The flag outlives this test, so it is set back for the tests that follow. The checks since
    // it was cleared are all EXPECT, which do not return early, so a failure cannot skip this
    // line.
    LSSetStartupReady(true);
}

} // namespace
