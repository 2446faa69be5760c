// The list clearing passes on views built by hand: small icons inside cells
// keep their pictures, and the large button icons are fitted into their
// buttons only while a theme is active, never taken away.

#include "support/ThemedHost.h"
#include "support/HookTestSupport.h"

#include "lustrine/hooks/loader/LSListBackgrounds.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <gtest/gtest.h>

namespace {

using hooktest::isClear;
using hooktest::mark;
using themedhost::png;

Strong<UIImage> square(CGFloat side) {
    return UIImage::imageWithCGImage(CGImageCreateFilled(size_t(side), size_t(side), CGPixel{10, 120, 200, 255}), 1);
}

class ListBackgroundsTest : public ThemedHostTest {};

TEST_F(ListBackgroundsTest, CellClearingSparesEveryPictureButClearsWhatHoldsIt) {
    installTheme("cells", {{"res/bg_global.png", png(CGPixel{200, 60, 60, 255})}});
    start();
    Strong<UIView> cell = UIView::make(CGRectMake(0, 0, 393, 64));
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
        v->setImage(square(i.side).get());
        holder->addSubview(v.get());
        views.push_back(v);
    }
    Strong<UIView> empty = UIView::make<UIImageView>(CGRectMake(0, 0, 20, 20));
    empty->setBackgroundColor(UIColor::whiteColor());
    holder->addSubview(empty.get());

    LSClearCellContentBackgrounds(cell.get(), 0);
    EXPECT_TRUE(isClear(holder.get()));
    EXPECT_TRUE(isClear(empty.get()));
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(icons[i].name);
        ASSERT_NE(views[i]->image(), nullptr);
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
        button->setImage(image.get(), UIControlStateNormal);
        button->setBackgroundImage(image.get(), UIControlStateNormal);
        page->addSubview(button.get());

        LSResizeButtonImages(page.get(), 0);
        ASSERT_NE(button->imageForState(UIControlStateNormal), nullptr);
        ASSERT_NE(button->backgroundImageForState(UIControlStateNormal), nullptr);
        EXPECT_EQ(button->imageForState(UIControlStateNormal)->size().width, c.expected);
        EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal)->size().width, c.expected);
        EXPECT_TRUE(mark(button.get(), lsButtonImagesDoneKey));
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
    EXPECT_FALSE(mark(button.get(), lsButtonImagesDoneKey));
    LSSetStartupReady(true);
}

} // namespace
