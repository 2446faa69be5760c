// UIStackView frames, the visual effect view's private subviews, the search
// bar's structure.

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISearchBar.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UIVisualEffectView.h"

#include <gtest/gtest.h>

namespace {

/// A view with a fixed intrinsic size.
class CtlSizedView : public UIView {
    OBJC_CLASS(CtlSizedView)
public:
    CtlSizedView() = default;
    // Without an assignment the view reports no intrinsic size in either direction. The runtime
    // method below reads this field on each call, so it can be changed after creation.
    CGSize m_size{UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
};

// Asks the runtime for the object's actual class, which lets the tests name private classes
// without seeing their declarations.
std::string className(const NSObject* o) { return objc::class_getName(objc::object_getClass(o)); }

} // namespace

OBJC_CLASS_IMPL(CtlSizedView, UIView) {
    // The size is supplied as a runtime method, not a C++ override, so layout code finds it by
    // selector. The leading plus turns the lambda into a function pointer.
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), +[](CtlSizedView* self, SEL) { return self->m_size; });
}

namespace {
Strong<CtlSizedView> sized(CGFloat w, CGFloat h) {
    // The 5 by 5 starting frame matters: in the equal spacing case the view without an intrinsic
    // size keeps its width of 5.
    auto v = UIView::make<CtlSizedView>(CGRectMake(0, 0, 5, 5));
    v->m_size = {w, h};
    return v;
}
} // namespace

TEST(StackView, FramesPerDistributionAndAlignment) {
    struct Case {
        const char* name;
        UILayoutConstraintAxis axis;
        UIStackViewDistribution distribution;
        UIStackViewAlignment alignment;
        // Frames in the order a, b, flex. Fill gives flex what is left, 200 - 20 - 30 - 2 * 10 =
        // 130. Equal filling gives (200 - 20) / 3 = 60. Equal spacing ignores the 10 and shares
        // 200 - 20 - 30 - 5 = 145 as two gaps of 72.5. In the vertical case 10 + 20 + 20 already
        // exceeds 40, so flex gets height 0 at y 50, not a negative one.
        std::vector<CGRect> expected;
    } cases[] = {
        // Three views 20×10, 30×20, and one without an intrinsic size, in 200×40, spacing 10.
        {"fill", UILayoutConstraintAxisHorizontal, UIStackViewDistributionFill, UIStackViewAlignmentFill,
         {CGRectMake(0, 0, 20, 40), CGRectMake(30, 0, 30, 40), CGRectMake(70, 0, 130, 40)}},
        {"fillEqually", UILayoutConstraintAxisHorizontal, UIStackViewDistributionFillEqually, UIStackViewAlignmentFill,
         {CGRectMake(0, 0, 60, 40), CGRectMake(70, 0, 60, 40), CGRectMake(140, 0, 60, 40)}},
        {"equalSpacing+center", UILayoutConstraintAxisHorizontal, UIStackViewDistributionEqualSpacing, UIStackViewAlignmentCenter,
         {CGRectMake(0, 15, 20, 10), CGRectMake(20 + 72.5, 10, 30, 20), CGRectMake(195, 0, 5, 40)}},
        {"vertical leading", UILayoutConstraintAxisVertical, UIStackViewDistributionFill, UIStackViewAlignmentLeading,
         {CGRectMake(0, 0, 20, 10), CGRectMake(0, 20, 30, 20), CGRectMake(0, 50, 200, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Layout writes into the views' frames, so each case starts with new ones; a reused flex
        // would no longer be 5 wide.
        auto a = sized(20, 10), b = sized(30, 20), flex = sized(UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric);
        Strong<UIStackView> stack = UIStackView::makeWithArrangedSubviews({a.get(), b.get(), flex.get()});
        stack->setFrame(c.axis == UILayoutConstraintAxisHorizontal ? CGRectMake(0, 0, 200, 40) : CGRectMake(0, 0, 200, 40));
        stack->setAxis(c.axis);
        stack->setDistribution(c.distribution);
        stack->setAlignment(c.alignment);
        stack->setSpacing(10);
        // All settings are in place before this single pass, and the frames are read only after
        // it.
        stack->layoutIfNeeded();
        std::vector<CGRect> got{a->frame(), b->frame(), flex->frame()};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i].origin.x, c.expected[i].origin.x, 1e-6) << i;
            EXPECT_NEAR(got[i].origin.y, c.expected[i].origin.y, 1e-6) << i;
            EXPECT_NEAR(got[i].size.width, c.expected[i].size.width, 1e-6) << i;
            EXPECT_NEAR(got[i].size.height, c.expected[i].size.height, 1e-6) << i;
        }
    }
}

TEST(StackView, HiddenViewsTakeNoRoomAndRemovalKeepsTheSubview) {
    auto a = sized(20, 10), b = sized(30, 10), c = sized(40, 10);
    Strong<UIStackView> stack = UIStackView::makeWithArrangedSubviews({a.get(), b.get(), c.get()});
    stack->setSpacing(5);
    // 20 + 30 + 40 plus two gaps of 5 along the axis; across it, the tallest view.
    EXPECT_EQ(stack->intrinsicContentSize(), (CGSize{100, 10}));
    b->setHidden(true);
    // 65 is exactly 20 + 5 + 40, the room needed once the hidden view and one gap are gone.
    stack->setFrame(CGRectMake(0, 0, 65, 10));
    stack->layoutIfNeeded();
    // 20 + 5: the hidden view takes its gap with it, otherwise this would be 30.
    EXPECT_EQ(c->frame().origin.x, 25);
    stack->removeArrangedSubview(a);
    // The hidden view still counts as arranged, so b and c remain.
    EXPECT_EQ(stack->arrangedSubviews().size(), 2u);
    // Removing a view from the arrangement does not take it out of the view tree.
    EXPECT_EQ(a->superview(), stack.get());
    c->removeFromSuperview();  // leaving the stack also stops arranging
    EXPECT_EQ(stack->arrangedSubviews().size(), 1u);
}

TEST(VisualEffectView, BuildsUIKitsPrivateSubviewsOverABackdropLayer) {
    Strong<UIVisualEffectView> v =
        UIVisualEffectView::makeWithEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyleSystemThinMaterial),
                                           CGRectMake(0, 0, 100, 50));
    // Asserted, not expected, because the lines below index the subviews. Their order is back to
    // front: backdrop, tint, content.
    ASSERT_EQ(v->subviews().size(), 3u);
    EXPECT_EQ(className(v->subviews()[0].get()), "_UIVisualEffectBackdropView");
    EXPECT_EQ(className(v->subviews()[1].get()), "_UIVisualEffectSubview");
    EXPECT_EQ(className(v->subviews()[2].get()), "_UIVisualEffectContentView");
    EXPECT_EQ(v->contentView(), v->subviews()[2].get());
    auto* backdrop = objc::as<CABackdropLayer>(v->subviews()[0]->layer());
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->blurRadius(), 15);
    EXPECT_NEAR(backdrop->saturation(), 1.8, 1e-9);
    // A dynamic colour resolves by appearance, so this style's tint can follow light and dark.
    EXPECT_TRUE(v->subviews()[1]->backgroundColor()->isDynamic());

    // Corner radius reaches the parts on layout.
    v->layer()->setCornerRadius(12);
    // The radius is copied to the parts during layout, so the test asks for a pass explicitly
    // after changing the layer.
    v->setNeedsLayout();
    v->layoutIfNeeded();
    EXPECT_EQ(backdrop->cornerRadius(), 12);
    EXPECT_EQ(v->subviews()[2]->frame(), CGRectMake(0, 0, 100, 50));

    // A fixed-appearance style has a fixed tint; no effect hides the backdrop.
    v->setEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyleSystemMaterialDark));
    EXPECT_FALSE(v->subviews()[1]->backgroundColor()->isDynamic());
    v->setEffect(nullptr);
    EXPECT_TRUE(v->subviews()[0]->isHidden());

    // Hooks on UIVisualEffectView's setHidden: reach it (inherited from UIView).
    static int s_hidden = 0;
    // Static for the same reason as the counter: the replacement can't capture locals.
    static objc::Original<void(bool)> orig;
    // The class inherits setHidden:, so the replacement takes a UIView. The hook goes in after the
    // effect was removed, and the count covers only the call below.
    MSHookMessageEx(UIVisualEffectView::class_(), SEL_("setHidden:"),
                    +[](UIView* self, SEL cmd, bool h) {
                        ++s_hidden;
                        orig(self, cmd, h);
                    },
                    &orig);
    v->setHidden(true);
    EXPECT_EQ(s_hidden, 1);
    EXPECT_TRUE(v->isHidden());
}

TEST(VisualEffectView, BlurStyleTable) {
    struct Case {
        UIBlurEffectStyle style;
        CGFloat radius;
    } cases[] = {{UIBlurEffectStyleExtraLight, 30}, {UIBlurEffectStyleDark, 20},
                 {UIBlurEffectStyleSystemUltraThinMaterial, 10}, {UIBlurEffectStyleSystemThickMaterial, 25},
                 {UIBlurEffectStyleSystemUltraThinMaterialLight, 10}, {UIBlurEffectStyleSystemChromeMaterialDark, 20}};
    // The radius comes straight from the parameter lookup, with no view built; a failure prints
    // the style's number.
    for (const Case& c : cases) EXPECT_EQ(LSBlurStyleParametersFor(c.style).blurRadius, c.radius) << c.style;
}

TEST(SearchBar, StructureDelegateAndCancel) {
    Strong<UISearchBar> bar = UIView::make<UISearchBar>(CGRectMake(0, 0, 393, 56));
    // The field's frame and the container are checked below, so the bar is laid out first.
    bar->layoutIfNeeded();
    UISearchBarTextField* field = bar->searchTextField();
    ASSERT_TRUE(field);
    EXPECT_EQ(className(field), "UISearchBarTextField");
    EXPECT_TRUE(field->isKindOfClass(UITextField::class_()));
    EXPECT_EQ(className(field->superview()), "_UISearchBarSearchContainerView");
    EXPECT_EQ(className(bar->barBackground()), "UISearchBarBackground");
    EXPECT_TRUE(bar->barBackground()->isKindOfClass(UIImageView::class_()));
    // The background may sit at any index among the field's subviews, so all of them are searched.
    bool fieldBackground = false;
    for (const auto& s : field->subviews())
        fieldBackground |= className(s.get()) == "_UISearchBarSearchFieldBackgroundView";
    EXPECT_TRUE(fieldBackground);
    // 393 less 8 on each side is 377, and (56 - 36) / 2 puts the field at y 10.
    EXPECT_EQ(field->frame(), CGRectMake(8, 10, 377, 36));
    ASSERT_TRUE(field->leftView());
    // The offered height of 0 is ignored; the bar answers with its own 56.
    EXPECT_EQ(bar->sizeThatFits({393, 0}), (CGSize{393, 56}));

    bar->setPlaceholder("Search");
    EXPECT_EQ(field->placeholder()->str(), "Search");
    // Typed into the field but read back through the bar, so both must share one text.
    field->simulateTyping("ab");
    EXPECT_EQ(bar->text()->str(), "ab");

    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    // Only shrinking is required, because the width of the cancel button is not fixed here.
    EXPECT_LT(field->frame().size.width, 377);
    EXPECT_FALSE(bar->cancelButton()->isHidden());
    bar->setBarTintColor(UIColor::redColor());
    EXPECT_EQ(bar->barBackground()->backgroundColor(), UIColor::redColor());
}
