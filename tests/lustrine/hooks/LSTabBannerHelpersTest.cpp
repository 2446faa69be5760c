// The tab item alias by place on screen and the first image of a view tree.

#include "lustrine/hooks/loader/LSTabBannerHelpers.h"
#include "platform/coregraphics/CGImage.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string alias(UIView* item, bool selected) {
    NSString* name = LSTabItemIndex(item, selected);
    return name ? name->str() : "nil";
}

Strong<UIImage> image() { return UIImage::imageWithCGImage(CGImageCreateFilled(2, 2, CGPixel{1, 2, 3, 255}), 1); }

TEST(LSTabBannerHelpersTest, TabItemsAreNamedByTheirPlaceOnScreen) {
    Strong<UIView> bar = UIView::make(CGRectMake(0, 0, 500, 50));
    // Subview order differs from the order on screen; a plain view in
    // between is no item, a button (a control's subclass) is one.
    const CGFloat xs[] = {300, 0, 400, 100, 200};
    std::vector<Strong<UIView>> items;
    for (CGFloat x : xs) {
        items.push_back(x == 100 ? Strong<UIView>(UIButton::buttonWithType(UIButtonTypeCustom))
                                 : UIView::makeOfClass(UIControl::class_()));
        items.back()->setFrame(CGRectMake(x, 0, 100, 50));
        bar->addSubview(items.back().get());
        bar->addSubview(UIView::make(CGRectMake(x / 2, 0, 10, 10)));
    }
    EXPECT_EQ(alias(items[1].get(), false), "tab_wechat");
    EXPECT_EQ(alias(items[4].get(), false), "tab_discover");
    EXPECT_EQ(alias(items[0].get(), false), "tab_me");
    EXPECT_EQ(alias(items[0].get(), true), "tab_me_on");
    EXPECT_EQ(alias(items[1].get(), true), "tab_wechat_on");
    // The fifth from the left has no alias.
    EXPECT_EQ(alias(items[2].get(), false), "nil");
    EXPECT_EQ(alias(items[2].get(), true), "nil");
    // The button counts among the controls, but asked itself it counts only
    // the views of its own class.
    EXPECT_EQ(alias(items[3].get(), false), "tab_wechat");

    // Moving an item moves its alias with it.
    items[2]->setFrame(CGRectMake(-100, 0, 100, 50));
    EXPECT_EQ(alias(items[2].get(), true), "tab_wechat_on");
    EXPECT_EQ(alias(items[0].get(), false), "nil");

    // Without a superview, and for nil, there is none.
    items[1]->removeFromSuperview();
    EXPECT_EQ(alias(items[1].get(), false), "nil");
    EXPECT_EQ(alias(nullptr, false), "nil");
}

TEST(LSTabBannerHelpersTest, TheFirstImageIsFoundDepthFirstPastImageViewsWithoutOne) {
    Strong<UIImage> own = image(), inner = image(), later = image(), deeper = image();
    // root
    //  ├ empty image view
    //  │   └ plain view
    //  │       └ image view (inner)
    //  └ image view (later)
    Strong<UIView> root = UIView::make();
    Strong<UIImageView> empty = UIView::make<UIImageView>();
    Strong<UIView> plain = UIView::make();
    root->addSubview(empty.get());
    empty->addSubview(plain.get());
    plain->addSubview(UIImageView::makeWithImage(inner.get()));
    root->addSubview(UIImageView::makeWithImage(later.get()));
    EXPECT_EQ(LSFirstImageInViewTree(root.get()), inner.get());

    // Without the inner one the search goes on with the later sibling.
    plain->subviews().front()->removeFromSuperview();
    EXPECT_EQ(LSFirstImageInViewTree(root.get()), later.get());

    // An image view with its own image answers it before its subviews'.
    Strong<UIImageView> withImage = UIImageView::makeWithImage(own.get());
    withImage->addSubview(UIImageView::makeWithImage(deeper.get()));
    EXPECT_EQ(LSFirstImageInViewTree(withImage.get()), own.get());

    EXPECT_EQ(LSFirstImageInViewTree(plain.get()), nullptr);
    EXPECT_EQ(LSFirstImageInViewTree(nullptr), nullptr);
}

} // namespace
